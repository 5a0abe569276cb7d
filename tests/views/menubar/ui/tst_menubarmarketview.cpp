#include "MenuBarFixture.h"
#include "QuoteBuilders.h"
#include "ShownToolTip.h"
#include "market/theme/Palette.h"
#include "stores/monitor/ComparisonChartStore.h"
#include "views/instrument/ui/InstrumentFavoriteButton.h"
#include "views/instrument/ui/USExtendedButton.h"
#include "views/menubar/MenuBarPopover.h"
#include "views/menubar/ui/MenuBarIntradayPanel.h"
#include "views/menubar/ui/MenuBarMarketView.h"
#include "views/menubar/ui/MenuBarRotationBlock.h"
#include "views/menubar/ui/MenuBarSymbolPicker.h"
#include "views/theme/TerminalPalette.h"
#include "views/theme/ui/QuoteSummary.h"
#include "views/theme/ui/ShortcutHint.h"
#include "views/theme/ui/TerminalActionButton.h"
#include "views/theme/ui/TerminalButton.h"
#include "views/updates/AppUpdates.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <memory>

namespace {

struct View : MenuBarFixture
{
    View() { f.store.setMenuBarRotates(true); }

    MenuBarMarketView &show()
    {
        MenuBarEnvironment shown = environment();
        shown.development = false;
        view = std::make_unique<MenuBarMarketView>(f.store, updates, shown);
        view->show();
        return *view;
    }

    std::unique_ptr<MenuBarMarketView> view;
};

bool shown(const QWidget *widget)
{
    return widget && widget->isVisible();
}

} // namespace

class TestMenuBarMarketView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setPalette(terminalPalette()); }

    void withoutAnInstrumentOnlyTheControlsRemain()
    {
        View v;
        v.f.store.setSelected(QStringLiteral("nothing"));
        MenuBarMarketView &view = v.show();
        QCOMPARE(view.width(), 420);
        QCOMPARE(view.title()->text(), QStringLiteral("Orvel Market"));
        QCOMPARE(view.code()->text(), QString());
        QVERIFY(!view.actions() && !view.usButton() && !view.intradayPanel());
        QCOMPARE(view.summary()->fields().change, QStringLiteral("—"));
        QCOMPARE(view.stamp()->text(), QStringLiteral("等待行情…"));
        QVERIFY(!view.failure()->isVisible());
        QVERIFY(shown(view.rotationBlock()));
        QVERIFY(shown(view.picker()));
        QVERIFY(v.f.store.menuBarPopoverVisible());
        view.hide();
        QVERIFY(!v.f.store.menuBarPopoverVisible());
    }

    void aStockShowsItsQuoteAndChart()
    {
        View v;
        v.f.watch({"sh600519"});
        MenuBarMarketView &view = v.show();
        QCOMPARE(view.title()->text(), QStringLiteral("sh600519"));
        QCOMPARE(view.code()->text(), QStringLiteral("SH600519"));
        QVERIFY(shown(view.actions()));
        QVERIFY(view.actions()->findChild<InstrumentFavoriteButton *>()->isVisible());
        QVERIFY(!view.usButton()->isVisible());
        QVERIFY(shown(view.intradayPanel()));
        QCOMPARE(view.intradayPanel()->height(), 250);
        QCOMPARE(view.reference()->text(), QStringLiteral("较昨收"));
        QCOMPARE(view.status()->text(), QStringLiteral("1 秒刷新"));
        QCOMPARE(view.stamp()->text(), QStringLiteral("等待行情…"));

        Quote quote = quoteAt(QStringLiteral("sh600519"), QStringLiteral("2024-05-08 10:00:00"), 105);
        quote.previous = 100;
        v.f.store.setQuotes({{quote.symbol, quote}});
        const QuoteSummary::Fields &fields = view.summary()->fields();
        QCOMPARE(fields.change, QStringLiteral("+5.00%"));
        QCOMPARE(fields.last, std::optional(105.0));
        QCOMPARE(fields.colour, Palette::red());
        QCOMPARE(fields.changeSize, 28);
        QCOMPARE(fields.priceSize, 14);
        QVERIFY(!fields.stacked);
        QCOMPARE(view.stamp()->text(), QStringLiteral("2024-05-08 10:00:00"));

        v.f.store.setFailedSymbols({QStringLiteral("sh600519")});
        QVERIFY(view.failure()->isVisible());
        QCOMPARE(view.failure()->text(), QStringLiteral("更新失败，正在重新获取"));
        QCOMPARE(view.failure()->palette().color(QPalette::WindowText), Palette::orange());
    }

    void aUSStockShowsItsExtendedHoursButton()
    {
        View v;
        v.f.watch({"gb_aapl"});
        MenuBarMarketView &view = v.show();
        QVERIFY(view.usButton() && !view.usButton()->isHidden());
    }

    // A new ticker instrument gets a new panel, chart store and token.
    void anotherInstrumentGetsANewPanel()
    {
        View v;
        v.f.watch({"sh600519", "sz000001"});
        v.f.store.advanceMenuBar(v.fake.steadyIn(0));
        MenuBarMarketView &view = v.show();
        QPointer<MenuBarIntradayPanel> first = view.intradayPanel();
        const QUuid token = first->activeToken();
        view.hide();
        v.f.store.advanceMenuBar(v.fake.steadyIn(10));
        view.show();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!first);
        QCOMPARE(view.intradayPanel()->chart().instrument().symbol, QStringLiteral("sz000001"));
        QVERIFY(view.intradayPanel()->activeToken() != token);
        QCOMPARE(v.f.activeCharts().keys(), QList<QUuid>{view.intradayPanel()->activeToken()});
    }

    // The star removes the favourite shown: the header is replaced under the click.
    void theStarRemovingTheShownFavouriteReplacesTheHeader()
    {
        View v;
        v.f.watch({"sh600519", "sz000001"});
        MenuBarMarketView &view = v.show();
        QPointer<QWidget> actions = view.actions();
        QTest::mouseClick(actions->findChild<InstrumentFavoriteButton *>(), Qt::LeftButton);
        QVERIFY(!v.f.store.favorites().contains(QStringLiteral("sh600519")));
        QVERIFY(actions && !actions->isVisible());
        QCOMPARE(view.title()->text(), QStringLiteral("sz000001"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!actions);
    }

    void rotationWithNoFavourites()
    {
        View v;
        MenuBarMarketView &view = v.show();
        MenuBarRotationBlock &block = *view.rotationBlock();
        QCOMPARE(block.count()->text(), QStringLiteral("轮播标的（0/0）"));
        QVERIFY(!block.list()->isVisible());
        QCOMPARE(block.row()->accessibleDescription(), QStringLiteral("已收起"));
        block.row()->click();
        QCOMPARE(block.row()->accessibleDescription(), QStringLiteral("已展开"));
        QCOMPARE(block.list()->height(), 0);
        QVERIFY(block.noFavorites()->isVisible());
        QVERIFY(block.noneRotating()->isVisible());
    }

    void rotationChecksWriteTheExclusions()
    {
        View v;
        v.f.watch({"sh600519", "sz000001", "sh600036", "sh601318"});
        MenuBarMarketView &view = v.show();
        MenuBarRotationBlock &block = *view.rotationBlock();
        block.row()->click();
        QCOMPARE(block.list()->height(), 112);
        QCOMPARE(block.checkBoxes().size(), 4);
        QVERIFY(!block.noFavorites()->isVisible() && !block.noneRotating()->isVisible());
        QCOMPARE(block.count()->text(), QStringLiteral("轮播标的（4/4）"));

        v.f.reset();
        block.checkBoxes().at(1)->click();
        QCOMPARE(v.f.store.menuBarExcluded(), QSet<QString>{"sz000001"});
        QCOMPARE(v.f.writes, QStringList{"menuBarExcluded"});
        QCOMPARE(block.count()->text(), QStringLiteral("轮播标的（3/4）"));

        QTest::mouseClick(static_cast<QWidget *>(block.selectNone()), Qt::LeftButton);
        QVERIFY(block.noneRotating()->isVisible());
        QVERIFY(!block.checkBoxes().at(0)->isChecked());
        QTest::mouseClick(static_cast<QWidget *>(block.selectAll()), Qt::LeftButton);
        QVERIFY(v.f.store.menuBarExcluded().isEmpty());
        QVERIFY(block.checkBoxes().at(1)->isChecked());

        v.f.watch({"sh600519", "sz000001", "sh600036", "sh601318", "sz000002", "sz000858"});
        QCOMPARE(block.list()->height(), 150);
        QCOMPARE(block.checkBoxes().size(), 6);
    }

    void thePickerFixesTheTickerAndEndsTheRotation()
    {
        View v;
        v.f.watch({"sh600519", "sz000001"});
        MenuBarMarketView &view = v.show();
        MenuBarSymbolPicker &picker = *view.picker();
        QCOMPARE(picker.title()->text(), QStringLiteral("跟随当前品种"));
        QTest::mouseClick(picker.button(), Qt::LeftButton);
        QWidget *choices = picker.choices();
        QVERIFY(shown(choices));
        QCOMPARE(choices->width(), 300);
        QCOMPARE(choices->height(), MenuBarPopover::pickerHeight(v.f.store.availableInstruments().size()));
        // Beside the button, left edges aligned (within the window system's frame): below it
        // where the screen has room, else above it.
        const QRect button(picker.button()->mapToGlobal(QPoint(0, 0)), picker.button()->size());
        const QRect list = choices->frameGeometry();
        const QRect room = view.screen()->availableGeometry();
        QVERIFY(room.contains(list));
        QVERIFY(qAbs(choices->mapToGlobal(QPoint(0, 0)).x() - button.left()) <= 2);
        if (button.bottom() + list.height() <= room.bottom())
            QVERIFY(list.top() > button.bottom());
        else
            QVERIFY(list.bottom() < button.top());
        const auto rows = choices->findChildren<TerminalButton *>();
        QCOMPARE(rows.size(), v.f.store.availableInstruments().size() + 1);
        QCOMPARE(shownToolTip(*rows.at(0)), QStringLiteral("跟随当前品种"));

        v.f.reset();
        QTest::mouseClick(rows.at(2), Qt::LeftButton);
        QCOMPARE(v.f.writes, (QStringList{"menuBarRotates", "menuBarSymbol"}));
        QCOMPARE(v.f.store.menuBarSymbol(), QStringLiteral("sz000001"));
        QVERIFY(!view.rotationToggle()->isChecked());
        QVERIFY(!view.rotationBlock()->isVisible());
        QVERIFY(!choices->isVisible());
        QCOMPARE(picker.title()->text(), QStringLiteral("sz000001 · SZ000001"));
        QCOMPARE(view.title()->text(), QStringLiteral("sz000001"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!picker.choices());

        view.rotationToggle()->click();
        QVERIFY(v.f.store.menuBarRotates());
        QVERIFY(view.rotationBlock()->isVisible());
    }

    void quitAndOpeningTheMainWindow()
    {
        View v;
        MenuBarMarketView &view = v.show();
        QCOMPARE(view.quitButton()->toolTip(), QStringLiteral("退出应用 · Ctrl+Q"));
        // An action button like "打开行情窗口", with its key cap.
        QVERIFY(qobject_cast<TerminalActionButton *>(view.quitButton()));
        QCOMPARE(view.quitButton()->accessibleName(), QStringLiteral("退出 Orvel Market"));
        const auto *keys = view.quitButton()->findChild<ShortcutHint *>();
        QVERIFY(keys && keys->isVisible());
        QCOMPARE(keys->keys(), QStringLiteral("Ctrl+Q"));
        QVERIFY(QTest::qWaitForWindowActive(&view));
        QTest::keyClick(&view, Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(v.quits, 1);
        QTest::mouseClick(view.quitButton(), Qt::LeftButton);
        QCOMPARE(v.quits, 2);
        QTest::mouseClick(view.openMarket(), Qt::LeftButton);
        QCOMPARE(v.opened, QStringList{"market"});
    }
};

QTEST_MAIN(TestMenuBarMarketView)
#include "tst_menubarmarketview.moc"
