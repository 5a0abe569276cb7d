/*
 * Shows the market header in an active window and checks its labels, its buttons and its keyboard
 * shortcut. The header gets a store, an update object with a fake backend and a callback for
 * opening windows; the tests act by mouse or key and then read the store and the list of window
 * names the callback recorded. The window must be active before keys are sent, because shortcuts
 * are delivered to the active window.
 */
#include "../../../stores/market/MarketStoreFixture.h"
#include "../../updates/FakeUpdateBackend.h"
#include "views/market/ui/MarketHeader.h"
#include "views/theme/ui/TerminalButton.h"
#include "views/theme/ui/TerminalControlLabel.h"
#include "views/updates/AppUpdates.h"
#include "views/updates/ui/NewVersionButton.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

namespace {

// Compares the title of the button's face, passing over buttons whose face is another kind of
// widget. Returns null when no title matches, so callers check the result first.
TerminalButton *buttonTitled(QWidget &header, const QString &title)
{
    for (auto *button : header.findChildren<TerminalButton *>())
        if (const auto *face = qobject_cast<TerminalControlLabel *>(button->face()); face && face->title() == title)
            return button;
    return nullptr;
}

} // namespace

class TestMarketHeader : public QObject
{
    Q_OBJECT

private:
    // A shown, active header that records the windows it opens.
    struct Shown
    {
        // The header comes last because it refers to the store and the updates and its callback
        // appends to the list; all three must outlive it. The callback captures this, so the
        // object must stay where it was built.
        MarketStoreFixture f;
        FakeUpdatePackage package;
        AppUpdates updates{true, package.factory()};
        QStringList opened;
        MarketHeader header{f.store, updates, [this](const QString &id) { opened.append(id); }};

        Shown()
        {
            header.resize(1200, 36);
            header.show();
            QApplication::setActiveWindow(&header);
        }
    };

private slots:
    void showsTheWordmarkAndTheQuickSearchReminder()
    {
        Shown s;
        QVERIFY(QTest::qWaitForWindowExposed(&s.header));
        QStringList texts;
        for (const auto *label : s.header.findChildren<QLabel *>())
            if (label->isVisible())
                texts << label->text();
        QCOMPARE(texts, (QStringList{"ORVEL", "MARKET", "快速搜索", "期货主力", "整组看盘"}));
        QCOMPARE(s.header.height(), 36);
        QVERIFY(!s.header.findChild<NewVersionButton *>()->isVisible());
        // Stands in for the backend reporting an update, which is what makes the button appear.
        s.package.backend->delegate.didFindValidUpdate(QStringLiteral("2.3"));
        QVERIFY(s.header.findChild<NewVersionButton *>()->isVisible());
    }

    void theMonitorOpensOnTheSidebarsGroup_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<QString>("sidebarGroup");
        QTest::newRow("button, a group") << false << "group";
        QTest::newRow("Ctrl+Shift+M, a group") << true << "group";
        QTest::newRow("Ctrl+Shift+M, all favourites") << true << "";
    }

    void theMonitorOpensOnTheSidebarsGroup()
    {
        QFETCH(bool, byKey);
        QFETCH(QString, sidebarGroup);
        Shown s;
        QVERIFY(QTest::qWaitForWindowActive(&s.header));
        s.f.watch({"nf_AU0"});
        // The column only says whether a group is wanted. The real id exists once the store has
        // created the group, so it replaces the placeholder here.
        if (!sidebarGroup.isEmpty()) {
            const auto id = s.f.store.createGroup(QStringLiteral("贵金属"));
            QVERIFY(id);
            sidebarGroup = *id;
        }
        s.f.store.setSidebarGroupID(sidebarGroup);
        // A leftover value, so the check below passes only if opening the monitor overwrites it,
        // even with an empty group.
        s.f.store.setMonitorGroupID(QStringLiteral("stale"));

        auto *monitor = buttonTitled(s.header, QStringLiteral("整组看盘"));
        QVERIFY(monitor);
        QVERIFY(qobject_cast<TerminalControlLabel *>(monitor->face())->active());
        if (byKey)
            QTest::keyClick(&s.header, Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
        else
            QTest::mouseClick(monitor, Qt::LeftButton);
        QCOMPARE(s.f.store.monitorGroupID(), sidebarGroup);
        QCOMPARE(s.opened, QStringList{"monitor"});
    }

    void theMainContractsButtonOpensItsWindowAndBindsNoKey()
    {
        Shown s;
        QVERIFY(QTest::qWaitForWindowActive(&s.header));
        auto *mainContracts = buttonTitled(s.header, QStringLiteral("期货主力"));
        QVERIFY(mainContracts);
        QVERIFY(!qobject_cast<TerminalControlLabel *>(mainContracts->face())->active());
        QTest::keyClick(&s.header, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        // Checked before the click, so that the single entry expected afterwards can only come
        // from the mouse.
        QVERIFY(s.opened.isEmpty());
        QTest::mouseClick(mainContracts, Qt::LeftButton);
        QCOMPARE(s.opened, QStringList{"main-contracts"});
    }
};

QTEST_MAIN(TestMarketHeader)
#include "tst_marketheader.moc"
