#pragma once

#include <QObject>
#include <functional>

class QWidget;

// Brings what a widget shows up to date only while the widget is visible: asked for while it
// is out of view (never shown, hidden, or in a hidden frame, as a grid cell scrolled out of
// view), the refresh is owed, and done once when the widget shows again. A child of the widget.
class ShownRefresh : public QObject
{
public:
    ShownRefresh(QWidget &widget, std::function<void()> refresh);

    // Refreshes now while the widget is visible; else owes it.
    void request();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget &m_widget;
    std::function<void()> m_refresh;
    // A widget not yet shown has shown nothing current.
    bool m_owed = true;
};
