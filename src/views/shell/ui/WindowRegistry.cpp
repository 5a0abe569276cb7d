#include "views/shell/ui/WindowRegistry.h"

#include "views/window/ui/WindowOnScreen.h"

#include <QVBoxLayout>
#include <QWidget>

WindowRegistry::WindowRegistry(QObject *parent) : QObject(parent) {}

WindowRegistry::~WindowRegistry()
{
    for (const QPointer<QWidget> &window : std::as_const(m_windows))
        delete window.data();
}

void WindowRegistry::declare(WindowScene scene, Factory content)
{
    const QString id = scene.id;
    m_scenes.insert(id, {std::move(scene), std::move(content)});
}

QWidget *WindowRegistry::open(const QString &id)
{
    QWidget *window = m_windows.value(id);
    if (!window) {
        const auto found = m_scenes.constFind(id);
        if (found == m_scenes.cend())
            return nullptr;
        window = make(found->first, found->second);
        m_windows.insert(id, window);
        emit created(id, window);
        applySizes(window, found->first);
    }
    window->show();
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->raise();
    window->activateWindow();
    return window;
}

QWidget *WindowRegistry::window(const QString &id) const
{
    return m_windows.value(id);
}

// The content fills a window of its own; the scene's sizes apply to that window.
QWidget *WindowRegistry::make(const WindowScene &scene, const Factory &content)
{
    auto *window = new QWidget;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setObjectName(scene.id);
    window->setWindowTitle(scene.title());
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QWidget *body = content();
    body->setParent(window);
    layout->addWidget(body);
    if (scene.fixedSize)
        layout->setSizeConstraint(QLayout::SetFixedSize);
    return window;
}

// The sizes are the content's, a menu bar in the window coming on top of them; measured once
// the window is laid out. On a small screen they give way to it. Applied before the window is
// shown: a desktop's window manager may map it at the size it had when shown.
void WindowRegistry::applySizes(QWidget *window, const WindowScene &scene)
{
    window->ensurePolished();
    window->layout()->activate();
    QWidget *content = window->layout()->itemAt(0)->widget();
    if (scene.contentMinimum)
        WindowOnScreen::setContentMinimum(*window, *content, *scene.contentMinimum, WindowOnScreen::room(*window));
    const QSize size = scene.fixedSize || !scene.defaultSize
        ? window->size()
        : window->size() + (*scene.defaultSize - content->size());
    WindowOnScreen::resizeWithin(*window, size);
}
