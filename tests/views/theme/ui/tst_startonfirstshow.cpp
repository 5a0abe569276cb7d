/*
 * Checks that work tied to a window starts at its first showing, not before and not again at later
 * ones, and is cancelled when the window is destroyed. The test never answers the reply the work
 * waits for, so the window's end is what settles it.
 */
#include "AwaitReply.h"
#include "views/theme/ui/StartOnFirstShow.h"

#include <QCoreApplication>
#include <QTest>
#include <QWidget>
#include <memory>
#include <optional>

class TestStartOnFirstShow : public QObject
{
    Q_OBJECT

private slots:
    void startsOnceAtTheFirstShowingAndEndsWithTheWindow()
    {
        auto window = std::make_unique<QWidget>();
        int starts = 0;
        std::optional<CancelToken> given;
        const auto reply = Continuation<void>::make();
        startOnFirstShow(*window, [&](CancelToken token) {
            ++starts;
            given = token;
            return awaitReply(reply, token);
        });
        QCOMPARE(starts, 0);

        window->show();
        QCOMPARE(starts, 1);
        window->hide();
        window->show();
        QCOMPARE(starts, 1);
        QVERIFY(!given->isCancelled());

        // The load still waits: the window takes it with it, and it ends as cancelled.
        window.reset();
        QVERIFY(given->isCancelled());
        QVERIFY(reply->isSettled());
        // Runs what may still be posted while the locals captured by reference exist.
        QCoreApplication::processEvents();
    }
};

QTEST_MAIN(TestStartOnFirstShow)
#include "tst_startonfirstshow.moc"
