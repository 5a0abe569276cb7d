/*
 * Watches a window for its first show, then starts the coroutine with a token from a source that
 * the watch owns. The watch removes its filter at that moment but lives on, since the source must
 * last as long as the window.
 */
#include "views/theme/ui/StartOnFirstShow.h"

#include <QEvent>
#include <QWidget>
#include <memory>
#include <utility>

namespace {

// Both parameters are taken by value: they live in this coroutine's frame, so what `start`
// captured stays alive while its task is awaited.
QCoro::Task<void> run(std::function<QCoro::Task<void>(CancelToken)> start, CancelToken token)
{
    try {
        co_await start(std::move(token));
    } catch (const Cancelled &) {
    }
}

// A child of the window: it goes, and cancels, with the window.
class FirstShowWatch final : public QObject
{
public:
    FirstShowWatch(QWidget &window, std::function<QCoro::Task<void>(CancelToken)> start)
        : QObject(&window), m_start(std::move(start))
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A source that exists also marks the start as done.
        if (event->type() == QEvent::Show && !m_source) {
            watched->removeEventFilter(this);
            m_source = std::make_unique<CancelSource>();
            // The dropped task keeps running: a QCoro task starts at once and does not need its
            // handle. m_start is emptied because it is used once.
            static_cast<void>(run(std::exchange(m_start, nullptr), m_source->token()));
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<QCoro::Task<void>(CancelToken)> m_start;
    std::unique_ptr<CancelSource> m_source;
};

} // namespace

void startOnFirstShow(QWidget &window, std::function<QCoro::Task<void>(CancelToken)> start)
{
    new FirstShowWatch(window, std::move(start));
}
