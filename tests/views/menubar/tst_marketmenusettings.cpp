/*
 * Checks that MarketMenuSettings mirrors the menu bar visibility, stock adjustment and change
 * basis of a market store. The tests write through the fixture's store, then read the mirror and
 * count its signals: a changed value must signal once and a repeated one not at all. The fixture's
 * list of writes shows whether the mirror wrote anything back.
 */
#include "../../stores/market/MarketStoreFixture.h"
#include "views/menubar/MarketMenuSettings.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>

class TestMarketMenuSettings : public QObject
{
    Q_OBJECT

private slots:
    void followsRealChangesOfTheStoreAndNeverWritesBack()
    {
        MarketStoreFixture f;
        f.store.setMenuBarVisible(true);
        // Declared after the fixture, so it is destroyed before the store it follows.
        MarketMenuSettings settings(f.store);
        QVERIFY(settings.visible());
        QSignalSpy changed(&settings, &MarketMenuSettings::visibleChanged);
        // Forgets the writes of the setup, so the list checked at the end starts here.
        f.reset();

        // The value is already true: the store still records the write, but the mirror must stay
        // silent.
        f.store.setMenuBarVisible(true);
        QCOMPARE(changed.count(), 0);
        f.store.setMenuBarVisible(false);
        QVERIFY(!settings.visible());
        QCOMPARE(changed.count(), 1);
        f.store.setMenuBarVisible(false);
        QCOMPARE(changed.count(), 1);
        f.store.setMenuBarVisible(true);
        QVERIFY(settings.visible());
        QCOMPARE(changed.count(), 2);
        // Only the store's own writes.
        QCOMPARE(f.writes, QStringList(4, QStringLiteral("menuBarVisible")));
    }

    void startsFromTheStoresValues()
    {
        MarketStoreFixture f;
        f.store.setMenuBarVisible(false);
        f.store.setStockAdjustmentMode(StockAdjustmentMode::none);
        f.store.setChangeBasis(ChangeBasis::settlement);
        // Built after the writes, so no signal can have delivered these values; the constructor
        // has to read them.
        const MarketMenuSettings settings(f.store);
        QVERIFY(!settings.visible());
        QCOMPARE(settings.adjustment(), StockAdjustmentMode::none);
        QCOMPARE(settings.basis(), ChangeBasis::settlement);
    }

    // Each store write reaches the mirror once it changes the value, and each field only
    // signals its own change.
    void adjustmentAndBasisSignalOnlyTheirOwnRealChanges()
    {
        MarketStoreFixture f;
        // Known values go in before the mirror exists, so the repeats below are no change,
        // whatever the store's defaults are.
        f.store.setStockAdjustmentMode(StockAdjustmentMode::forward);
        f.store.setChangeBasis(ChangeBasis::close);
        MarketMenuSettings settings(f.store);
        QSignalSpy adjustment(&settings, &MarketMenuSettings::adjustmentChanged);
        QSignalSpy basis(&settings, &MarketMenuSettings::basisChanged);
        QSignalSpy visible(&settings, &MarketMenuSettings::visibleChanged);

        f.store.setStockAdjustmentMode(StockAdjustmentMode::forward);
        f.store.setChangeBasis(ChangeBasis::close);
        // Counts cannot be negative, so a sum of zero means that both stayed silent.
        QCOMPARE(adjustment.count() + basis.count(), 0);

        f.store.setStockAdjustmentMode(StockAdjustmentMode::backward);
        QCOMPARE(settings.adjustment(), StockAdjustmentMode::backward);
        QCOMPARE(adjustment.count(), 1);
        QCOMPARE(basis.count(), 0);
        f.store.setChangeBasis(ChangeBasis::settlement);
        QCOMPARE(settings.basis(), ChangeBasis::settlement);
        QCOMPARE(basis.count(), 1);
        QCOMPARE(adjustment.count(), 1);
        // Visibility is not written in this test, so a signal here would come from one of the
        // other two settings.
        QCOMPARE(visible.count(), 0);
    }

    // Two mirrors of one store follow it each on its own; one released hears nothing more.
    void mirrorsAreIndependentAndAReleasedOneGetsNothing()
    {
        MarketStoreFixture f;
        f.store.setMenuBarVisible(true);
        MarketMenuSettings kept(f.store);
        // A connection that outlived it would write into freed memory (the sanitizer's find).
        auto released = std::make_unique<MarketMenuSettings>(f.store);
        released.reset();

        f.store.setMenuBarVisible(false);
        f.store.setStockAdjustmentMode(StockAdjustmentMode::none);
        // Releasing one mirror must not cut the other's connection to the store they share.
        QVERIFY(!kept.visible());
        QCOMPARE(kept.adjustment(), StockAdjustmentMode::none);
        f.store.setChangeBasis(ChangeBasis::settlement);
        QCOMPARE(kept.basis(), ChangeBasis::settlement);
    }
};

QTEST_GUILESS_MAIN(TestMarketMenuSettings)
#include "tst_marketmenusettings.moc"
