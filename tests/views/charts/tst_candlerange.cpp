/*
 * Tests measuring a span of candles, from the pointer to the text and the band on the plot. A slot
 * is first matched to the nearest candle index. CandleRangeState keeps the anchor of the press and
 * turns later indices into a CandleRangeResult, which the details render as text and the overlay
 * as a shaded area. Both choose their colour from the sign of the change, and both treat a span
 * over two contracts separately, because no percentage is given for it.
 */
#include "CandleBuilders.h"
#include "market/theme/Palette.h"
#include "views/charts/CandleRangeDetails.h"
#include "views/charts/CandleRangeOverlay.h"
#include "views/charts/CandleRangeState.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// The contract changes between indices 1 and 2. The closes are 10, 11, 12 and 11.5, so a span
// within the first contract gains 10%.
QList<Candle> stitched()
{
    return {bar("2025-06-03", 10, 11, 9, 10, 0, "nf_RB2401"), bar("2025-06-04", 10, 11, 9, 11, 0, "nf_RB2401"),
            bar("2025-06-05", 11, 12, 10, 12, 0, "nf_RB2405"), bar("2025-06-06", 12, 12, 11, 11.5, 0, "nf_RB2405")};
}

} // namespace

class TestCandleRange : public QObject
{
    Q_OBJECT

private slots:
    void nearestIndex_data()
    {
        QTest::addColumn<QList<double>>("positions");
        QTest::addColumn<int>("slot");
        QTest::addColumn<qsizetype>("expected");
        const QList<double> even{0, 2, 4};
        // Slot 1 is equally far from positions 0 and 2, and the later index wins. Slots beyond
        // either end are held to the first or last index.
        QTest::newRow("tie goes to the later") << even << 1 << qsizetype(1);
        QTest::newRow("second tie") << even << 3 << qsizetype(2);
        QTest::newRow("on the first") << even << 0 << qsizetype(0);
        QTest::newRow("past the end") << even << 9 << qsizetype(2);
        QTest::newRow("before the start") << even << -3 << qsizetype(0);
        QTest::newRow("nearer the earlier") << QList<double>{0, 5} << 2 << qsizetype(0);
        // An empty list also gives 0, so the returned index alone does not prove that a candle
        // exists there.
        QTest::newRow("no positions") << QList<double>() << 3 << qsizetype(0);
    }

    void nearestIndex()
    {
        QFETCH(QList<double>, positions);
        QFETCH(int, slot);
        QFETCH(qsizetype, expected);
        QCOMPARE(CandleRangeState::nearestIndex(slot, positions), expected);
    }

    void resultOfASpan_data()
    {
        QTest::addColumn<qsizetype>("from");
        QTest::addColumn<qsizetype>("to");
        QTest::addColumn<qsizetype>("count");
        QTest::addColumn<std::optional<double>>("percent");
        QTest::newRow("inside one contract") << qsizetype(0) << qsizetype(1) << qsizetype(2) << std::optional<double>(10);
        // Dragging backwards must not turn the gain of 10% into a loss: the ends are put in time
        // order before the change is worked out.
        QTest::newRow("right to left agrees") << qsizetype(1) << qsizetype(0) << qsizetype(2) << std::optional<double>(10);
        QTest::newRow("one candle") << qsizetype(2) << qsizetype(2) << qsizetype(1) << std::optional<double>(0);
        QTest::newRow("across contracts") << qsizetype(1) << qsizetype(3) << qsizetype(3) << std::optional<double>();
    }

    void resultOfASpan()
    {
        QFETCH(qsizetype, from);
        QFETCH(qsizetype, to);
        QFETCH(qsizetype, count);
        QFETCH(std::optional<double>, percent);
        const auto result = CandleRangeResult::make(stitched(), from, to);
        QVERIFY(result);
        QCOMPARE(result->count, count);
        QCOMPARE(result->first, stitched()[std::min(from, to)]);
        QCOMPARE(result->last, stitched()[std::max(from, to)]);
        // The closes in these rows are all usable, so a missing percentage can only come from a
        // change of contract.
        QCOMPARE(result->crossesContracts, !percent);
        QCOMPARE(result->percent().has_value(), percent.has_value());
        if (percent)
            QVERIFY(qAbs(*result->percent() - *percent) < 1e-9);
    }

    void noResultOrPercent_data()
    {
        QTest::addColumn<QList<Candle>>("candles");
        QTest::addColumn<qsizetype>("from");
        QTest::addColumn<qsizetype>("to");
        QTest::addColumn<bool>("hasResult");
        const QList<Candle> plain{bar("a", 1, 1, 1, 10), bar("b", 1, 1, 1, 0)};
        QTest::newRow("negative index") << plain << qsizetype(-1) << qsizetype(1) << false;
        QTest::newRow("index past the end") << plain << qsizetype(0) << qsizetype(2) << false;
        // The span is valid, so there is a result with its count and ends, but a close of 0 gives
        // no meaningful change.
        QTest::newRow("zero close") << plain << qsizetype(0) << qsizetype(1) << true;
        // A candle with a contract and one without cannot be shown to belong together, so no
        // percentage is given.
        QTest::newRow("a symbol against none")
            << QList<Candle>{bar("a", 1, 1, 1, 10), bar("b", 1, 1, 1, 11, 0, "nf_X")} << qsizetype(0) << qsizetype(1)
            << true;
    }

    void noResultOrPercent()
    {
        QFETCH(QList<Candle>, candles);
        QFETCH(qsizetype, from);
        QFETCH(qsizetype, to);
        QFETCH(bool, hasResult);
        const auto result = CandleRangeResult::make(candles, from, to);
        QCOMPARE(result.has_value(), hasResult);
        if (result)
            QVERIFY(!result->percent());
    }

    void pressesAnchorAndFinishLetsTheNextAnchorAnew()
    {
        CandleRangeState state;
        QSignalSpy changed(&state, &CandleRangeState::resultChanged);
        state.update(2, stitched());
        QCOMPARE(state.anchor(), 2);
        QCOMPARE(state.result()->count, 1);
        // The anchor stays at 2 while the index moves to 0, so the span runs backwards and is
        // reported from candle 0 to candle 2.
        state.update(0, stitched());
        QCOMPARE(state.result()->first.time, "2025-06-03");
        QCOMPARE(state.result()->last.time, "2025-06-05");
        state.finish();
        QVERIFY(!state.anchor());
        QCOMPARE(state.result()->count, 3); // the result stays after the release

        // After finish() the next update sets a new anchor. Without that, the span would still
        // stretch from candle 2 and count two candles.
        state.update(3, stitched());
        QCOMPARE(state.result()->count, 1);
        QCOMPARE(state.anchor(), 3);
        state.update(9, stitched()); // off the list: no result
        QVERIFY(!state.result());
        state.clear();
        QVERIFY(!state.anchor());
        // The updates to 2, 0, 3 and 9 account for the four signals. finish() keeps the result,
        // and clear() finds it already gone, so neither adds one.
        QCOMPARE(changed.count(), 4);
    }

    void detailsText()
    {
        QVERIFY(CandleRangeDetails::lines(std::nullopt, 2).isEmpty());
        const QList<Candle> span{bar("2025-06-03", 1, 1, 1, 10), bar("2025-06-20", 1, 1, 1, 10.5)};
        // The count is shown as given: 14 here, although only the two end candles exist in the
        // test.
        auto result = CandleRangeResult{span[0], span[1], 14, false};
        QCOMPARE(CandleRangeDetails::lines(result, 2),
                 (QList<TextLine>{{{"2025-06-03 → 2025-06-20 · 14 根", std::nullopt}, {"+5.00%", Palette::red()}},
                                  {{"收盘价 10.00 → 10.50", Palette::muted()}}}));
        result.last.close = 9;
        // Three decimals apply to the prices only; the percentage keeps two. The change is (9 −
        // 10) / 10 = −10%.
        QCOMPARE(CandleRangeDetails::lines(result, 3)[0][1], (TextRun{"-10.00%", Palette::green()}));
        QCOMPARE(CandleRangeDetails::lines(result, 3)[1][0].text, "收盘价 10.000 → 9.000");
        result.last.close = 10;
        // No change still takes a plus sign, but in the muted colour rather than the red of a
        // rise.
        QCOMPARE(CandleRangeDetails::lines(result, 2)[0][1], (TextRun{"+0.00%", Palette::muted()}));
        result.crossesContracts = true;
        QCOMPARE(CandleRangeDetails::lines(result, 2)[0][1], (TextRun{"跨合约，不计算涨跌幅", Palette::muted()}));
        result.crossesContracts = false;
        result.first.close = 0; // no usable close: the same words, the price as "—"
        QCOMPARE(CandleRangeDetails::lines(result, 2)[0][1].text, "跨合约，不计算涨跌幅");
        QCOMPARE(CandleRangeDetails::lines(result, 2)[1][0].text, "收盘价 — → 10.00");
    }

    void bandSpansTheMeasuredSlots()
    {
        CandleRangeState state;
        state.update(1, stitched());
        const QList<double> positions{0, 1, 2, 3};
        const auto one = CandleRangeOverlay::band(state.result(), stitched(), positions, 10, 200, 1);
        QVERIFY(one);
        // Candle 1 at 10 points per slot starts at x = 10. The band hangs from y = 12 down to 200,
        // which makes it 188 high.
        QCOMPARE(one->area, QRectF(10, 12, 10, 188)); // a press without movement: one slot
        // rgb() leaves out the opacity, so that is checked on its own below, with a tolerance
        // because QColor stores rounded channels.
        QCOMPARE(one->fill.rgb(), Palette::muted().rgb());
        QVERIFY(qAbs(one->fill.alphaF() - 0.1f) < 1e-3);
        QCOMPARE(one->edges, (QList<QLineF>{QLineF(10, 12, 10, 200), QLineF(20, 12, 20, 200)}));
        QCOMPARE(one->pen.dashPattern(), (QList<qreal>{3, 3}));
        QVERIFY(qAbs(one->pen.color().alphaF() - 0.7f) < 1e-3);

        state.update(2, stitched()); // into the next contract
        const auto across = CandleRangeOverlay::band(state.result(), stitched(), positions, 10, 200, 1);
        QCOMPARE(across->area, QRectF(10, 12, 20, 188));
        QCOMPARE(across->fill.rgb(), Palette::accent().rgb());

        // The anchor is still 1, so the span is now candles 0 to 1 inside one contract. It rises
        // from 10 to 11 and turns red.
        state.update(0, stitched());
        QCOMPARE(CandleRangeOverlay::band(state.result(), stitched(), positions, 10, 200, 1)->fill.rgb(),
                 Palette::red().rgb());
    }

    void noBandWithoutItsCandles()
    {
        CandleRangeState state;
        QVERIFY(!CandleRangeOverlay::band(state.result(), stitched(), {0, 1, 2, 3}, 10, 200, 1));
        state.update(3, stitched());
        // The measured candle is the fourth, and the list passed here holds only three. A result
        // can outlast the candles it was made from, and must then draw nothing.
        QVERIFY(!CandleRangeOverlay::band(state.result(), stitched().mid(0, 3), {0, 1, 2}, 10, 200, 1));
        // Here the candle is in the list but has no position, so there is no x to draw it at.
        QVERIFY(!CandleRangeOverlay::band(state.result(), stitched(), {0, 1, 2}, 10, 200, 1));
    }
};

// Colours, rectangles and pens are plain values that work without a GUI application.
QTEST_GUILESS_MAIN(TestCandleRange)
#include "tst_candlerange.moc"
