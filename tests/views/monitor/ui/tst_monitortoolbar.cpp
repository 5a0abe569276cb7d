/*
 * Puts the tool bar over a market store in a real, active window and checks what its keys, buttons
 * and menu change. Those changes end in the store, in the two flags shared with the window, in the
 * period command or in the list of opened windows. A focused probe below the bar records the keys
 * the bar lets through, which shows whether a shortcut claimed a key. The last test narrows the
 * window and checks the pixel at which the sections wrap. Tests that send keys have to call show()
 * first, as shortcuts need an active window.
 */
#include "../../../stores/market/MarketStoreFixture.h"
#include "views/charts/ChartPeriodCommand.h"
#include "views/charts/MarketMonitorPeriods.h"
#include "views/charts/ui/AllChartPeriodsButtons.h"
#include "views/groups/ui/GroupSwitcher.h"
#include "views/monitor/ui/MonitorToolbar.h"
#include "views/monitor/ui/NightSessionFilterButton.h"
#include "views/theme/TerminalPalette.h"
#include "views/theme/ui/TerminalButton.h"
#include "views/theme/ui/TerminalControlLabel.h"
#include "views/theme/ui/TerminalMenuButton.h"
#include "views/updates/AppUpdates.h"
#include "views/updates/ui/NewVersionButton.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Takes the focus and records the keys that reach it, modifiers pressed alone left out.
class KeyProbe final : public QWidget
{
public:
    // Without a focus policy of its own a plain widget would not take part in focus by click or
    // Tab.
    explicit KeyProbe(QWidget *parent) : QWidget(parent) { setFocusPolicy(Qt::StrongFocus); }
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // Shift, Control, Meta and Alt have neighbouring key codes, so one range leaves them out.
        // A simulated Ctrl+Alt+5 also presses Control and Alt, which would otherwise be listed
        // before the 5.
        if (event->key() < Qt::Key_Shift || event->key() > Qt::Key_Alt)
            keys.append(event->key());
    }
};

// The monitor's tool bar over a store with three favourites and a group "G" of two, in a shown,
// active window with a focused probe below it.
struct Toolbar
{
    Toolbar()
    {
        fixture.watch({"sh600519", "nf_RB0", "hf_CL"});
        fixture.store.setGroups({{"G", "能化", {"nf_RB0", "hf_CL"}}});
        // A marker that is no group's ID: if it is still there later, nothing has set the editing
        // group.
        fixture.store.setEditingGroupID(QStringLiteral("before"));
        toolbar = new MonitorToolbar(fixture.store, command, compact, onlyOpen,
                                     [this](const QString &id) { opened.append(id); }, updates, periods, &window);
        probe = new KeyProbe(&window);
        // No margins, so the bar is exactly as wide as the window, which the wrapping test relies
        // on. The probe takes the spare height.
        auto *column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(toolbar);
        column->addWidget(probe, 1);
    }

    void show(int width)
    {
        window.resize(width, 400);
        window.show();
        window.activateWindow();
        // Activation comes asynchronously from the window system; keys sent before it would not
        // find the shortcuts active.
        QVERIFY(QTest::qWaitFor([this] { return QGuiApplication::focusWindow() == window.windowHandle(); }));
        probe->setFocus();
    }

    // Sent to the window rather than to a widget, so the bar's shortcuts get their chance before
    // the focused probe sees the key.
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers) { QTest::keyClick(window.windowHandle(), key, modifiers); }

    // The section's rectangle in the tool bar.
    QRect section(const QWidget *widget) const { return widget->geometry(); }

    MarketStoreFixture fixture;
    ChartPeriodCommand command;
    QProperty<bool> compact{false};
    QProperty<bool> onlyOpen{false};
    AppUpdates updates{false};
    // Built from the store, so fixture has to stay declared above it.
    MarketMonitorPeriods periods{fixture.store};
    QStringList opened;
    // Declared after the store, the flags and the other things the bar is given, so it is
    // destroyed before them and takes the bar and the probe, its children, with it.
    QWidget window;
    MonitorToolbar *toolbar = nullptr;
    KeyProbe *probe = nullptr;
};

const Qt::KeyboardModifiers ctrlAlt = Qt::ControlModifier | Qt::AltModifier;

} // namespace

class TestMonitorToolbar : public QObject
{
    Q_OBJECT

private slots:
    // Set once, before any tool bar is built, so that all the tests run with the same palette.
    void initTestCase() { QApplication::setPalette(terminalPalette()); }

    void columnKeysSetTheLayoutAndOthersPassOn()
    {
        Toolbar t;
        t.show(1400);
        t.key(Qt::Key_3, ctrlAlt);
        QCOMPARE(t.fixture.store.monitorColumns(), 3);
        // The claimed key did not reach the probe as well.
        QCOMPARE(t.probe->keys, QList<int>());

        t.fixture.reset();
        // The layouts are 1 to 4, so 5 and 0 belong to nobody, and Shift makes Ctrl+Alt+2 another
        // combination. All three have to arrive at the probe.
        t.key(Qt::Key_5, ctrlAlt);
        t.key(Qt::Key_0, ctrlAlt);
        t.key(Qt::Key_2, ctrlAlt | Qt::ShiftModifier);
        QCOMPARE(t.probe->keys, (QList<int>{Qt::Key_5, Qt::Key_0, Qt::Key_2}));
        QCOMPARE(t.fixture.store.monitorColumns(), 3);
        QVERIFY(t.fixture.writes.isEmpty());

        // With a sheet over the window, nothing.
        QDialog sheet(&t.window);
        // Window modality blocks input to the parent window, so its shortcuts have to rest.
        sheet.setWindowModality(Qt::WindowModal);
        sheet.show();
        sheet.activateWindow();
        QVERIFY(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == sheet.windowHandle(); }));
        QTest::keyClick(sheet.windowHandle(), Qt::Key_1, ctrlAlt);
        // Also sent straight to the covered window. Either key would have changed the columns from
        // 3 to 1.
        QTest::keyClick(t.window.windowHandle(), Qt::Key_1, ctrlAlt);
        QCOMPARE(t.fixture.store.monitorColumns(), 3);
    }

    void layoutMenuShowsTheStoredColumns()
    {
        Toolbar t;
        t.fixture.store.setMonitorColumns(2);
        t.show(1400);
        TerminalMenuButton *menu = t.toolbar->layoutMenu();
        QCOMPARE(menu->face()->title(), "最多 2 列");
        QCOMPARE(menu->face()->icon(), Symbol::rectangleSplit3x1);
        QCOMPARE(menu->accessibleName(), "看盘布局：最多 2 列");
        QCOMPARE(menu->toolTip(), "布局列数 · Ctrl+Alt+1 至 Ctrl+Alt+4；窗口较窄时自动减少列数");
        const QList<QAction *> items = t.toolbar->layoutItems();
        QCOMPARE(items.size(), 4);
        QCOMPARE(items[0]->text(), "最多 1 列    Ctrl+Alt+1");
        // Item i stands for i + 1 columns, so the stored 2 checks the item at index 1.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(items[i]->isChecked(), i == 1);

        // The menu goes through the store: the face and the check marks follow the new value, and
        // the old item loses its mark.
        items[3]->trigger();
        QCOMPARE(t.fixture.store.monitorColumns(), 4);
        QCOMPARE(menu->face()->title(), "最多 4 列");
        QVERIFY(items[3]->isChecked());
        QVERIFY(!items[1]->isChecked());
    }

    void manageOpensTheGroupManagerForTheMonitoredGroup()
    {
        Toolbar t;
        t.show(1400);
        t.key(Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(t.opened, QStringList{"groups"});
        // No monitored group has been set yet, so the manager opens without touching the group
        // being edited.
        QCOMPARE(t.fixture.store.editingGroupID(), "before");
        t.fixture.store.setMonitorGroupID(QStringLiteral("G"));
        QTest::mouseClick(t.toolbar->manageButton(), Qt::LeftButton);
        QCOMPARE(t.opened, (QStringList{"groups", "groups"}));
        // With a monitored group, the button first hands it over as the group to edit; the window
        // opened is the same.
        QCOMPARE(t.fixture.store.editingGroupID(), "G");
        QCOMPARE(t.toolbar->manageButton()->toolTip(), "管理当前分组 · Ctrl+Shift+G");
        QCOMPARE(t.toolbar->manageButton()->accessibleName(), "管理分组，Ctrl+Shift+G");
    }

    void compactFilterAndPeriodsActOnTheWindowAndGroup()
    {
        Toolbar t;
        t.fixture.store.setMonitorGroupID(QStringLiteral("G"));
        t.show(1400);
        // Flips the window's flag, which the bar shares by reference and does not own.
        t.key(Qt::Key_M, ctrlAlt);
        QVERIFY(t.compact.value());
        QCOMPARE(t.toolbar->compactButton()->accessibleName(), "简约模式，Ctrl+Alt+M");
        QCOMPARE(t.toolbar->compactButton()->toolTip(), "收起为简约看盘 · Ctrl+Alt+M");
        t.key(Qt::Key_N, ctrlAlt);
        QVERIFY(t.onlyOpen.value());

        t.fixture.reset();
        // Control alone with a digit chooses a period, while Control and Alt with a digit choose
        // the columns.
        t.key(Qt::Key_2, Qt::ControlModifier);
        // Both symbols of the group change in one write, not one write each.
        QCOMPARE(t.fixture.writes, QStringList{"monitorPreferences"});
        for (const char *symbol : {"nf_RB0", "hf_CL"})
            QCOMPARE(t.fixture.store.monitorPreference("G", symbol).period, "5 分");
        // This symbol is outside the group and keeps its daily period.
        QCOMPARE(t.fixture.store.monitorPreference("", "sh600519").period, "日 K");
        // Besides storing the period, the key leaves a request limited to the group, for the
        // charts to act on.
        QCOMPARE(t.command.request()->scope, std::optional<QString>("G"));
        QCOMPARE(t.command.request()->period, Period::five);

        // The switcher edits the monitored group, not the sidebar's.
        QTest::mouseClick(t.toolbar->groupSwitcher()->previousButton(), Qt::LeftButton);
        // Stepping back from the only group leads to the empty ID, and the sidebar's own choice is
        // not involved.
        QCOMPARE(t.fixture.store.monitorGroupID(), "");
        QCOMPARE(t.fixture.store.sidebarGroupID(), "");
    }

    void sectionsWrapAsTheWindowNarrows()
    {
        Toolbar t;
        t.show(1600);
        const QWidget *group = t.toolbar->groupSection();
        const QWidget *chart = t.toolbar->chartSection();
        const QWidget *window = t.toolbar->windowSection();
        // The three preferred widths plus the gaps of a single row. As checked below, 24 of the 32
        // lie between the chart and window sections, which leaves 8 before the chart section.
        const int ideal = group->sizeHint().width() + chart->sizeHint().width() + window->sizeHint().width() + 32;

        // Exactly the ideal width: one row, chart and window sections against the right edge.
        t.window.resize(ideal + 20, 400);
        // The 20 added to the window's width are the margins, 10 at each side. The height is
        // polled because the new layout may come after resize() returns.
        QTRY_COMPARE(t.toolbar->height(), 42);
        // QRect::right() is the last pixel inside the rectangle, so 1 is added to get the edge
        // itself.
        QCOMPARE(window->geometry().right() + 1, t.toolbar->width() - 10);
        QCOMPARE(chart->geometry().right() + 1 + 24, window->x());

        // Just too narrow: the chart section opens a second row at the left.
        t.window.resize(ideal + 20 - 1, 400);
        // One pixel less is enough to wrap. The first row is 42 high and each further row 36, so
        // two rows make 78.
        QTRY_COMPARE(t.toolbar->height(), 78);
        // Centred in the second row: a section 28 high would start at 42 + (36 - 28) / 2 = 46.
        QCOMPARE(chart->pos(), QPoint(10, 42 + (36 - chart->height()) / 2));
        QCOMPARE(window->y(), 42 + (36 - window->height()) / 2);

        // Narrower than chart and window side by side: three rows; the title is never cut.
        t.window.resize(chart->sizeHint().width() + window->sizeHint().width() + 20, 400);
        // This width has room for both sections but not for the 24 between them, so the window
        // section moves to a third row: 42 + 36 + 36 = 114, starting at 78.
        QTRY_COMPARE(t.toolbar->height(), 114);
        QCOMPARE(window->y(), 78 + (36 - window->height()) / 2);
        QCOMPARE(t.toolbar->title()->width(), t.toolbar->title()->sizeHint().width());
        QCOMPARE(t.toolbar->title()->text(), "多品种看盘");
    }
};

QTEST_MAIN(TestMonitorToolbar)
#include "tst_monitortoolbar.moc"
