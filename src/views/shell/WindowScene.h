#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <optional>

// One window the user can open by its id: at most one instance of each, raised when opened again.
struct WindowScene
{
    QString id;
    // The text the title is made of (the main window's title is the channel's name alone).
    QString titleText;
    std::optional<QSize> defaultSize;
    // Applied to the content: the window cannot be made smaller.
    std::optional<QSize> contentMinimum;
    // The window takes its content's size and cannot be resized.
    bool fixedSize = false;
    // Ctrl+J opens the quick search in this window.
    bool quickSearch = false;

    QString title() const;
};

namespace WindowScenes {

// Every window of the application, the main window ("market") first.
const QList<WindowScene> &all();
// None for an unknown id.
std::optional<WindowScene> find(const QString &id);

} // namespace WindowScenes
