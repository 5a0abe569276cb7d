/*
 * Drives the market settings menu through its actions and checks that it, the store and the tray
 * scene agree. Menu and scene are built separately on one MarketStoreFixture store: a triggered
 * row writes to the store, and the menu's marks and titles then follow the store's state. The
 * software update submenu works on AppUpdates instead, backed by a fake package or by none. In
 * each case the store, the updates object and the settings action are declared before the menu
 * that refers to them, so they outlive it.
 */
#include "../../../stores/market/MarketStoreFixture.h"
#include "../../updates/FakeUpdateBackend.h"
#include "views/menubar/ui/MarketSettingsMenu.h"
#include "views/shell/ui/MarketMenuBarScene.h"
#include "views/updates/AppUpdates.h"

#include <QAction>
#include <QApplication>
#include <QTest>

namespace {

// Flattens a menu into one string per action, so that order, check marks and enabled state are
// compared in one go. A separator becomes "—", a checked row "前复权 [x]", and a row that cannot be
// chosen ends in " (disabled)".
QStringList texts(const QMenu &menu)
{
    QStringList all;
    for (const QAction *action : menu.actions()) {
        if (action->isSeparator()) {
            all << QStringLiteral("—");
            continue;
        }
        QString text = action->text();
        // Only checkable actions get a box, so a row that stops being checkable also changes the
        // expected list.
        if (action->isCheckable())
            text += action->isChecked() ? QStringLiteral(" [x]") : QStringLiteral(" [ ]");
        if (!action->isEnabled())
            text += QStringLiteral(" (disabled)");
        all << text;
    }
    return all;
}

// Finds the first action whose text matches exactly, without the marks that texts() adds. It
// returns nullptr when none matches, and the callers use the result directly, so a reworded row
// has to be reworded in the cases too.
QAction *row(const QMenu &menu, const QString &text)
{
    for (QAction *action : menu.actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

} // namespace

class TestMarketSettingsMenu : public QObject
{
    Q_OBJECT

private slots:
    void holdsTheItemsInOrder()
    {
        MarketStoreFixture f;
        // The expected list has the ticker row checked, so the ticker is switched on before the
        // menu is built.
        f.store.setMenuBarVisible(true);
        AppUpdates updates(false);
        QAction monitorSettings(QStringLiteral("整组看盘…"));
        monitorSettings.setToolTip(QStringLiteral("整组看盘设置 · Ctrl+,"));
        // The last argument selects the update submenu: false gives the release rows, true the two
        // development lines checked in the last case.
        MarketSettingsMenu menu(f.store, updates, &monitorSettings, false);
        QCOMPARE(menu.title(), QStringLiteral("设置"));
        QVERIFY(menu.toolTipsVisible());
        // The submenu titles carry the current choice, and the basis is shortened there: the title
        // says "昨收" where its row says "昨收盘价".
        QCOMPARE(texts(menu), (QStringList{"显示菜单栏报价 [x]", "—", "整组看盘…", "—", "股票复权 · 前复权",
                                          "国内期货涨跌幅基准 · 昨收", "—", "软件更新"}));
        QCOMPARE(texts(*menu.adjustmentMenu()), (QStringList{"前复权 [x]", "后复权 [ ]", "不复权 [ ]"}));
        QCOMPARE(texts(*menu.basisMenu()), (QStringList{"昨收盘价 [x]", "昨结算价 [ ]"}));
    }

    // Both mirrors follow the store on their own: the tray item goes and the toggle unchecks.
    void turningTheTickerOffReachesTheStoreAndBothMirrors()
    {
        MarketStoreFixture f;
        f.store.setMenuBarVisible(true);
        AppUpdates updates(false);
        // The scene and the menu are not given each other, only the same store, so one can follow
        // the other only through it.
        MarketMenuBarScene scene(f.store, updates, {}, false);
        QAction monitorSettings(QStringLiteral("整组看盘…"));
        MarketSettingsMenu menu(f.store, updates, &monitorSettings, false);
        // Clears what the setup recorded, so the single write expected below can only come from
        // the trigger.
        f.reset();

        // trigger() acts like a click: it flips the check mark and emits the action's signals,
        // which setChecked() alone would not do in full.
        menu.visibleToggle()->trigger();
        QVERIFY(!f.store.menuBarVisible());
        QCOMPARE(f.writes, QStringList{"menuBarVisible"});
        QVERIFY(!menu.settings().visible());
        QVERIFY(!scene.settings().visible());
        QVERIFY(!scene.trayIcon().isVisible());
        QVERIFY(!menu.visibleToggle()->isChecked());

        // Unchecking the tray's own item does the same, and the menu follows.
        menu.visibleToggle()->trigger();
        QVERIFY(scene.trayIcon().isVisible());
        f.reset();
        scene.shownToggle()->trigger();
        QVERIFY(!f.store.menuBarVisible());
        QCOMPARE(f.writes, QStringList{"menuBarVisible"});
        // One write and one signal: the mirrors that follow the change do not set the store a
        // second time.
        QCOMPARE(f.signalCounts().value(QStringLiteral("menuBarVisibleChanged")), 1);
        QVERIFY(!menu.visibleToggle()->isChecked());
        QVERIFY(!scene.shownToggle()->isChecked());
    }

    void choosingARowWritesTheStoreAndRetitlesTheSubmenu()
    {
        MarketStoreFixture f;
        AppUpdates updates(false);
        QAction monitorSettings(QStringLiteral("整组看盘…"));
        MarketSettingsMenu menu(f.store, updates, &monitorSettings, false);
        int adjustmentSignals = 0;
        // Counts the changes the mirror announces, as opposed to the writes that reach the store.
        // The two differ when the same value is chosen again.
        connect(&menu.settings(), &MarketMenuSettings::adjustmentChanged, this, [&] { ++adjustmentSignals; });
        f.reset();

        // The checked row again: written, but no mirror changes.
        row(*menu.adjustmentMenu(), QStringLiteral("前复权"))->trigger();
        QCOMPARE(f.writes, QStringList{"stockAdjustmentMode"});
        QCOMPARE(adjustmentSignals, 0);
        // Choosing the checked row must not uncheck it, or the group would be left with no choice.
        QVERIFY(row(*menu.adjustmentMenu(), QStringLiteral("前复权"))->isChecked());

        row(*menu.adjustmentMenu(), QStringLiteral("后复权"))->trigger();
        QCOMPARE(f.store.stockAdjustmentMode(), StockAdjustmentMode::backward);
        QCOMPARE(menu.adjustmentMenu()->title(), QStringLiteral("股票复权 · 后复权"));
        // Exactly one row is checked after the change: the old mark goes as the new one comes.
        QCOMPARE(texts(*menu.adjustmentMenu()), (QStringList{"前复权 [ ]", "后复权 [x]", "不复权 [ ]"}));
        QCOMPARE(adjustmentSignals, 1);

        row(*menu.basisMenu(), QStringLiteral("昨结算价"))->trigger();
        QCOMPARE(f.store.changeBasis(), ChangeBasis::settlement);
        QCOMPARE(menu.basisMenu()->title(), QStringLiteral("国内期货涨跌幅基准 · 昨结算"));

        // Whatever control changes the store, the titles follow.
        f.store.setChangeBasis(ChangeBasis::close);
        QCOMPARE(menu.basisMenu()->title(), QStringLiteral("国内期货涨跌幅基准 · 昨收"));
        QCOMPARE(texts(*menu.basisMenu()), (QStringList{"昨收盘价 [x]", "昨结算价 [ ]"}));
    }

    void aReleaseBuildChecksOnceThePackageIsReady()
    {
        MarketStoreFixture f;
        FakeUpdatePackage package;
        AppUpdates updates(true, package.factory());
        // The backend exists as soon as AppUpdates is constructed with the factory. The case
        // steers the package through this pointer from here on.
        QVERIFY(package.backend);
        QAction monitorSettings(QStringLiteral("整组看盘…"));
        MarketSettingsMenu menu(f.store, updates, &monitorSettings, false);
        QMenu &software = *menu.updatesMenu();
        // Before the package is ready only the manual check is held back. The automatic switch can
        // already be used, and the last row is disabled because it is explanatory text.
        QCOMPARE(texts(software), (QStringList{"自动检查更新 [ ]", "检查更新… (disabled)",
                                              "启动时及每小时静默检查，发现新版显示按钮 (disabled)"}));

        package.backend->setCanCheck(true);
        // Readiness may reach the menu through queued events, so they are processed before the row
        // is looked at.
        QCoreApplication::processEvents();
        QVERIFY(row(software, QStringLiteral("检查更新…"))->isEnabled());
        package.backend->calls.clear();
        // An action that has been disabled ignores trigger(), so this works only after the package
        // has reported ready.
        row(software, QStringLiteral("检查更新…"))->trigger();
        row(software, QStringLiteral("自动检查更新"))->trigger();
        QCoreApplication::processEvents();
        // Each row makes one call on the backend, in the order triggered. The 1 is the switch
        // being turned on.
        QCOMPARE(package.backend->calls, (QStringList{"check", "automaticChecks=1"}));
        QVERIFY(row(software, QStringLiteral("自动检查更新"))->isChecked());
    }

    void withoutAPackageTheSwitchWritesNothing()
    {
        MarketStoreFixture f;
        AppUpdates updates(false);
        QAction monitorSettings(QStringLiteral("整组看盘…"));
        MarketSettingsMenu menu(f.store, updates, &monitorSettings, false);
        QAction *automatic = row(*menu.updatesMenu(), QStringLiteral("自动检查更新"));
        // trigger() flips the row's own mark before anything else happens, so finding it unchecked
        // afterwards shows that it was put back to the state AppUpdates reports.
        automatic->trigger();
        QVERIFY(!automatic->isChecked());
        QVERIFY(!updates.automaticallyChecksForUpdates());
        QVERIFY(!row(*menu.updatesMenu(), QStringLiteral("检查更新…"))->isEnabled());
    }

    void aDevelopmentBuildShowsTwoLinesOnly()
    {
        MarketStoreFixture f;
        AppUpdates updates(false);
        QAction monitorSettings(QStringLiteral("整组看盘…"));
        MarketSettingsMenu menu(f.store, updates, &monitorSettings, true);
        // Neither line can be chosen, and there is no switch or manual check in this variant.
        QCOMPARE(texts(*menu.updatesMenu()),
                 (QStringList{"开发版 · 本地编译更新 (disabled)", "正式版独立检查更新 (disabled)"}));
    }
};

QTEST_MAIN(TestMarketSettingsMenu)
#include "tst_marketsettingsmenu.moc"
