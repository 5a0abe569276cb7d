#include "AppFixture.h"
#include "ScreenRoom.h"
#include "views/charts/ui/MASettingsView.h"
#include "views/market/MarketViewState.h"
#include "views/market/ui/MarketView.h"
#include "views/theme/ui/TerminalActionButton.h"

#include <QApplication>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWindow>

// Run on a virtual X display whose window manager starts only once the windows are shown
// (tests/support/on-desktop with "@late"): the windows are mapped and exposed before any frame is
// known, and framed afterwards, as when the window manager is slow to frame or restarts.

namespace {

// The desktop's window manager, started now and stopped at the end.
class LateManager
{
public:
    LateManager()
    {
        const QString work = qEnvironmentVariable("ON_DESKTOP_WORK");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), work);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), work);
        m_process.setProcessEnvironment(environment);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.setStandardErrorFile(QProcess::nullDevice());
        QStringList command = qEnvironmentVariable("ON_DESKTOP_START").split(u' ', Qt::SkipEmptyParts);
        if (!command.isEmpty())
            m_process.start(command.takeFirst(), command);
    }
    ~LateManager()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished();
    }
    bool started() { return m_process.waitForStarted(); }

private:
    QProcess m_process;
};

} // namespace

class TestWindowsFramedLate : public QObject
{
    Q_OBJECT

private slots:
    // The main window and the indicator sheet, shown on the bare display, end inside the work area
    // the window manager leaves beside its panel, with their title bars, once it has framed them.
    void windowsShownUnframedFitOnceFramed()
    {
        AppFixture fixture;
        QWidget *window = fixture.app->windows().open(QStringLiteral("market"));
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->findChild<MarketView *>()->state().setShowMASettings(true);
        MASettingsView *sheet = nullptr;
        QTRY_VERIFY((sheet = window->findChild<MASettingsView *>()) && sheet->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(sheet));
        QVERIFY(window->windowHandle()->frameMargins().isNull());

        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        LateManager manager;
        QVERIFY(manager.started());
        QTRY_VERIFY_WITH_TIMEOUT(primaryRoom() != screen, 10000);
        for (QWidget *shown : {window, static_cast<QWidget *>(sheet)}) {
            QTRY_VERIFY_WITH_TIMEOUT(!shown->windowHandle()->frameMargins().isNull(), 10000);
            QTRY_VERIFY2_WITH_TIMEOUT(primaryRoom().contains(shown->frameGeometry()),
                                      qPrintable(frameAgainst(*shown, primaryRoom())), 10000);
        }
        // Settled there: nothing moves them out again.
        QTest::qWait(300);
        for (QWidget *shown : {window, static_cast<QWidget *>(sheet)})
            QVERIFY2(primaryRoom().contains(shown->frameGeometry()), qPrintable(frameAgainst(*shown, primaryRoom())));
        QVERIFY(inReach(*sheet->cancelButton()));
        QVERIFY(inReach(*sheet->applyButton()));
    }
};

QTEST_MAIN(TestWindowsFramedLate)
#include "tst_windowsframedlate.moc"
