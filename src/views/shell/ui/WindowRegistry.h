#pragma once

#include "views/shell/WindowScene.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QWidget;

// The windows the user can open, by id: each has a factory for its content and at most one
// instance, which opening again raises. A closed window is gone; opening it makes a new one.
class WindowRegistry : public QObject
{
    Q_OBJECT

public:
    using Factory = std::function<QWidget *()>;

    explicit WindowRegistry(QObject *parent = nullptr);
    ~WindowRegistry() override;

    // `scene.id` must be unique.
    void declare(WindowScene scene, Factory content);

    // Shows the window, making it when it is not open, and raises it. None for an unknown id.
    QWidget *open(const QString &id);
    // The open window; none while closed.
    QWidget *window(const QString &id) const;

signals:
    // A new window of `id` is made, before it is sized and shown.
    void created(const QString &id, QWidget *window);

private:
    QWidget *make(const WindowScene &scene, const Factory &content);
    static void applySizes(QWidget *window, const WindowScene &scene);

    QHash<QString, std::pair<WindowScene, Factory>> m_scenes;
    QHash<QString, QPointer<QWidget>> m_windows;
};
