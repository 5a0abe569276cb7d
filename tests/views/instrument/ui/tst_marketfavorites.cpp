/*
 * Runs the favourite star on a real market store through MarketFavorites, in both directions: a
 * click has to change the store, and a change made on the store has to redraw the star.
 */
#include "../../../stores/market/MarketStoreFixture.h"
#include "views/instrument/MarketFavorites.h"
#include "views/instrument/ui/InstrumentFavoriteButton.h"
#include "views/theme/ui/TerminalControlLabel.h"

#include <QApplication>
#include <QTest>

class TestMarketFavorites : public QObject
{
    Q_OBJECT

private slots:
    // The star on the store: removing the selected favourite keeps it selected, and a change
    // made elsewhere redraws the star.
    void theStarTogglesTheStoresFavourites()
    {
        MarketStoreFixture fixture;
        fixture.watch({"sh600519", "hf_CL"});
        fixture.store.select(QStringLiteral("sh600519"));
        // Declared after the fixture and before the star, so destruction runs in the opposite
        // order and the star goes first.
        MarketFavorites favourites(fixture.store);
        InstrumentFavoriteButton star(favourites, {"sh600519", "贵州茅台"}, false);
        const auto *label = static_cast<TerminalControlLabel *>(star.face());
        QCOMPARE(label->title(), std::optional<QString>("已自选"));

        QTest::mouseClick(&star, Qt::LeftButton);
        QVERIFY(!fixture.store.favorites().contains("sh600519"));
        QCOMPARE(fixture.store.selected(), QStringLiteral("sh600519"));
        QCOMPARE(label->title(), std::optional<QString>("加入自选"));

        // This call goes straight to the store and not through the button, so the new title shows
        // that the change was passed on.
        fixture.store.toggle(QStringLiteral("sh600519"));
        QCOMPARE(label->title(), std::optional<QString>("已自选"));
        // A favourite that is removed and added again goes to the end, here behind hf_CL.
        QCOMPARE(fixture.store.favoriteOrder().last(), QStringLiteral("sh600519"));
    }
};

QTEST_MAIN(TestMarketFavorites)
#include "tst_marketfavorites.moc"
