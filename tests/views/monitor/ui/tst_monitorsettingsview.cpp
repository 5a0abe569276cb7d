/*
 * Opens the settings window through the window registry and drives its four count fields as a user
 * would, with clicks, typed text and keys. A test stores known counts, opens the view, edits a
 * field and then compares three things: the text shown, the counts in the store and the writes the
 * fixture recorded. Saving and cancelling both close the window, and the next opening builds a new
 * view. View pointers from before a close are therefore stale and have to be fetched again with
 * open().
 */
#include "../../../stores/market/MarketStoreFixture.h"
#include "market/theme/Palette.h"
#include "views/monitor/ui/MonitorSettingsView.h"
#include "views/shell/WindowScene.h"
#include "views/shell/ui/WindowRegistry.h"
#include "views/theme/ui/TerminalActionButton.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

// Both the key of the registered scene and the name the window is looked up by, so declare(),
// open() and window() have to use the same value.
const QString id = QStringLiteral("monitor-settings");

// The registry's "monitor-settings" window over a market store.
struct Settings
{
    Settings()
    {
        // The factory runs at an opening, not here, and reaches the store through this, so a
        // Settings has to stay where it was built.
        registry.declare(*WindowScenes::find(id), [this] { return new MonitorSettingsView(fixture.store); });
    }

    // Null when the registry gives no window. The view is searched for among the window's
    // descendants, since what the registry returns is the window around it.
    MonitorSettingsView *open()
    {
        QWidget *window = registry.open(id);
        return window ? window->findChild<MonitorSettingsView *>() : nullptr;
    }

    // Runs the event loop while waiting, because the registry may let go of the window only some
    // time after the click or key that closed it.
    bool closed() { return QTest::qWaitFor([this] { return registry.window(id) == nullptr; }); }

    MarketStoreFixture fixture;
    WindowRegistry registry;
};

QStringList shown(const MonitorSettingsView *view)
{
    QStringList texts;
    for (const QLineEdit *field : view->fields())
        texts.append(field->text());
    return texts;
}

} // namespace

class TestMonitorSettingsView : public QObject
{
    Q_OBJECT

private slots:
    void showsTheStoredCountsAndSavesAllFour()
    {
        Settings s;
        s.fixture.store.setMonitorCandleCounts({100, 200, 300, 400});
        MonitorSettingsView *view = s.open();
        QVERIFY(view);
        QCOMPARE(shown(view), (QStringList{"100", "200", "300", "400"}));
        QCOMPARE(view->fields()[2]->accessibleName(), "最多 3 列默认 K 线数量");
        QCOMPARE(view->fields()[2]->placeholderText(), "根数");
        QVERIFY(view->invalidNotice()->isHidden());

        // The spaces around the number are dropped on saving, and 500 is stored. The other edited
        // field takes 1,000,000, the highest count the view's notice allows.
        view->fields()[0]->setText(QStringLiteral(" 500 "));
        view->fields()[3]->setText(QStringLiteral("1000000"));
        // Clears the write made by the setup above, so that the list compared below holds just
        // what the save button caused.
        s.fixture.reset();
        QTest::mouseClick(view->saveButton(), Qt::LeftButton);
        QCOMPARE(s.fixture.store.monitorCandleCounts(), (QList<qint64>{500, 200, 300, 1'000'000}));
        // Four fields, two of them edited, end in one write of the whole list; the untouched 200
        // and 300 go along unchanged.
        QCOMPARE(s.fixture.writes, QStringList{"monitorCandleCounts"});
        QVERIFY(s.closed());

        // A new view at the next opening, with what was saved.
        view = s.open();
        QCOMPARE(shown(view), (QStringList{"500", "200", "300", "1000000"}));
    }

    void resetChangesOnlyTheFieldsUntilSaved()
    {
        Settings s;
        s.fixture.store.setMonitorCandleCounts({100, 200, 300, 400});
        MonitorSettingsView *view = s.open();
        QTest::mouseClick(view->resetButton(), Qt::LeftButton);
        // Round brackets make four copies of "240", one for each field.
        QCOMPARE(shown(view), QStringList(4, "240"));
        QTest::mouseClick(view->cancelButton(), Qt::LeftButton);
        QVERIFY(s.closed());
        // The reset values were only in the fields, so cancelling leaves the stored 100 to 400 as
        // they were.
        QCOMPARE(s.fixture.store.monitorCandleCounts(), (QList<qint64>{100, 200, 300, 400}));

        view = s.open();
        QCOMPARE(shown(view), (QStringList{"100", "200", "300", "400"}));
        QTest::mouseClick(view->resetButton(), Qt::LeftButton);
        QTest::mouseClick(view->saveButton(), Qt::LeftButton);
        QCOMPARE(s.fixture.store.monitorCandleCounts(), QList<qint64>(4, 240));
        QVERIFY(s.closed());
    }

    void anInvalidCountShowsWhyAndBlocksSaving()
    {
        Settings s;
        MonitorSettingsView *view = s.open();
        view->fields()[1]->setFocus();
        // 1,000 would be in range as a number, but the comma makes the text no integer.
        view->fields()[1]->setText(QStringLiteral("1,000"));
        // isHidden() tells whether the notice itself was hidden, whatever the state of its
        // parents, so it works for both answers.
        QVERIFY(!view->invalidNotice()->isHidden());
        QCOMPARE(view->invalidNotice()->text(), "请输入 30 至 1,000,000 之间的整数。");
        QCOMPARE(view->invalidNotice()->palette().color(QPalette::WindowText), Palette::orange());
        QVERIFY(!view->saveButton()->isEnabled());
        s.fixture.reset();
        // Return must not get round the disabled button: the window stays open, nothing is written
        // and the text is left for mending.
        QTest::keyClick(view->fields()[1], Qt::Key_Return);
        QVERIFY(s.registry.window(id));
        QVERIFY(s.fixture.writes.isEmpty());
        QCOMPARE(view->fields()[1]->text(), "1,000");

        // Mended: saving again.
        view->fields()[1]->setText(QStringLiteral("+300"));
        // A leading plus sign is accepted, so +300 counts as 300, inside 30 to 1,000,000.
        QVERIFY(view->invalidNotice()->isHidden());
        QVERIFY(view->saveButton()->isEnabled());
    }

    void keysSaveOrCancel_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QList<qint64>>("stored");
        // Return and the keypad's Enter are different key codes, so each has its own row. The
        // expected list is the default 240 with the second field's 80 in it.
        QTest::newRow("Return saves") << int(Qt::Key_Return) << QList<qint64>{240, 80, 240, 240};
        QTest::newRow("Enter saves") << int(Qt::Key_Enter) << QList<qint64>{240, 80, 240, 240};
        // Round brackets again: four times 240. Braces would make a list of the two numbers 4 and
        // 240.
        QTest::newRow("Esc cancels") << int(Qt::Key_Escape) << QList<qint64>(4, 240);
    }

    void keysSaveOrCancel()
    {
        QFETCH(int, key);
        QFETCH(QList<qint64>, stored);
        Settings s;
        MonitorSettingsView *view = s.open();
        view->fields()[1]->setText(QStringLiteral("80"));
        // The key goes to the edited field, not to the view, so it has to work while the user is
        // still typing there.
        QTest::keyClick(view->fields()[1], Qt::Key(key));
        QVERIFY(s.closed());
        QCOMPARE(s.fixture.store.monitorCandleCounts(), stored);
    }
};

QTEST_MAIN(TestMonitorSettingsView)
#include "tst_monitorsettingsview.moc"
