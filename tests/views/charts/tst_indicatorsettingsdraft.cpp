/*
 * Checks the draft behind the indicator settings: it copies the store's settings into texts and
 * switches, is edited there, and is written back by apply. Each test that needs a store builds its
 * own MarketStoreFixture, whose writes list records what was saved. The field rows try one text at
 * a time, while the other tests take a draft through choose, reset or apply and then look at the
 * draft, the store or both. The last test stands apart and checks the colours given to average
 * lines.
 */
#include "../../stores/market/MarketStoreFixture.h"
#include "market/theme/Palette.h"
#include "views/charts/IndicatorSettingsDraft.h"
#include "views/charts/MovingAverageColor.h"

#include <QTest>

namespace {

// Names the text a data row edits; for ma that is the period of the third average.
enum class Field { ma, bollPeriod, multiplier };

} // namespace

// The macro specialises a Qt template, so it has to stand at global scope, outside the unnamed
// namespace that holds the enum.
Q_DECLARE_METATYPE(Field)

class TestIndicatorSettingsDraft : public QObject
{
    Q_OBJECT

private slots:
    void fields_data()
    {
        QTest::addColumn<Field>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        // Built from code points because both characters are hard to tell from an ordinary space
        // in source text.
        const QChar nbsp(0x00a0);
        const QChar ideographic(0x3000);
        QTest::newRow("MA spaces both sides") << Field::ma << QStringLiteral(" 30 ") << true;
        QTest::newRow("MA tab") << Field::ma << QStringLiteral("\t30") << true;
        QTest::newRow("MA no-break space") << Field::ma << (QString(nbsp) + QStringLiteral("30") + nbsp) << true;
        QTest::newRow("MA ideographic space") << Field::ma << (QString(ideographic) + QStringLiteral("30")) << true;
        // Spaces, tabs, no-break and ideographic spaces around an MA period are dropped, but a
        // line break is kept and makes the text unreadable as a number.
        QTest::newRow("MA line break") << Field::ma << QStringLiteral("30\n") << false;
        // Too large for a 64-bit integer, so reading has to fail instead of wrapping round to a
        // value that might be in range.
        QTest::newRow("MA beyond 64 bits") << Field::ma << QStringLiteral("99999999999999999999") << false;
        QTest::newRow("MA 0") << Field::ma << QStringLiteral("0") << false;
        QTest::newRow("MA 251") << Field::ma << QStringLiteral("251") << false;
        QTest::newRow("MA 1") << Field::ma << QStringLiteral("1") << true;
        QTest::newRow("MA 250") << Field::ma << QStringLiteral("250") << true;
        QTest::newRow("MA plus sign") << Field::ma << QStringLiteral("+30") << true;
        QTest::newRow("MA decimal") << Field::ma << QStringLiteral("30.0") << false;
        QTest::newRow("MA full-width digits") << Field::ma << QStringLiteral("３０") << false;
        QTest::newRow("MA empty") << Field::ma << QString() << false;
        // A BOLL period is read as it stands, so a space that passes around an MA period is
        // refused here.
        QTest::newRow("BOLL leading space") << Field::bollPeriod << QStringLiteral(" 30") << false;
        // The lower limit differs by field: 1 is a valid MA period, but BOLL starts at 2.
        QTest::newRow("BOLL 1") << Field::bollPeriod << QStringLiteral("1") << false;
        QTest::newRow("BOLL 2") << Field::bollPeriod << QStringLiteral("2") << true;
        QTest::newRow("BOLL 250") << Field::bollPeriod << QStringLiteral("250") << true;
        QTest::newRow("multiplier 0.1") << Field::multiplier << QStringLiteral("0.1") << true;
        QTest::newRow("multiplier 10") << Field::multiplier << QStringLiteral("10") << true;
        // Exponent form is accepted, and 1e0 is 1, which lies within 0.1 to 10.
        QTest::newRow("multiplier 1e0") << Field::multiplier << QStringLiteral("1e0") << true;
        QTest::newRow("multiplier +2") << Field::multiplier << QStringLiteral("+2") << true;
        QTest::newRow("multiplier 0.09") << Field::multiplier << QStringLiteral("0.09") << false;
        QTest::newRow("multiplier 10.5") << Field::multiplier << QStringLiteral("10.5") << false;
        QTest::newRow("multiplier comma") << Field::multiplier << QStringLiteral("2,5") << false;
        QTest::newRow("multiplier space") << Field::multiplier << QStringLiteral(" 2") << false;
        QTest::newRow("multiplier empty") << Field::multiplier << QString() << false;
        // A NaN compares false with both limits, so a check for "below the minimum or above the
        // maximum" alone would let it through.
        QTest::newRow("multiplier nan") << Field::multiplier << QStringLiteral("nan") << false;
        QTest::newRow("multiplier +-2") << Field::multiplier << QStringLiteral("+-2") << false;
    }

    void fields()
    {
        QFETCH(Field, field);
        QFETCH(QString, text);
        QFETCH(bool, valid);
        MarketStoreFixture s;
        IndicatorSettingsDraft draft(s.store);
        // The untouched draft has to be valid, or a row that expects false would say nothing about
        // the edited field.
        QVERIFY(draft.valid());
        switch (field) {
        case Field::ma:
            // The third average is off by default, so its number cannot clash with the periods in
            // use, while an unreadable text in it still blocks the draft.
            draft.periods[2] = text;
            break;
        case Field::bollPeriod:
            draft.bollPeriod = text;
            break;
        case Field::multiplier:
            draft.bollMultiplier = text;
            break;
        }
        QCOMPARE(draft.valid(), valid);
        // The result of averages is dereferenced, so only valid MA rows get here. They show that
        // the trimmed number is what would be saved, 30 for a text with spaces around it.
        if (field == Field::ma && valid)
            QCOMPARE(IndicatorSettingsDraft::averages(draft.periods, draft.enabled)->at(2).period,
                     IndicatorSettingsDraft::readInteger(IndicatorSettingsDraft::trimmedSpaces(text)).value());
    }

    void repeatedPeriodsOnlyWhenBothOn()
    {
        MarketStoreFixture s;
        IndicatorSettingsDraft draft(s.store);
        // Three fields say 20, but the fourth is off by default, so only the first two clash.
        // Switching the second off leaves a single enabled 20.
        draft.periods = {QStringLiteral("20"), QStringLiteral("20"), QStringLiteral("60"), QStringLiteral("20")};
        QVERIFY(!draft.valid());
        QCOMPARE(draft.footer(),
                 QStringLiteral("均线周期 1–250，同类启用周期不能重复；BOLL 周期 2–250，倍数 0.1–10"));
        draft.enabled[1] = false;
        QVERIFY(draft.valid());
        QCOMPARE(draft.footer(), QStringLiteral("应用于所有 K 线图 · 周期以当前 K 线根数计算"));
    }

    void invalidInADisabledEditorStillBlocks()
    {
        MarketStoreFixture s;
        IndicatorSettingsDraft draft(s.store);
        draft.choose(MainIndicator::boll);
        QVERIFY(!draft.maEditorEnabled());
        draft.periods[0].clear();
        QVERIFY(!draft.valid());
        // The indicator row keeps the draft's choice while the MA fields do not read.
        QCOMPARE(draft.selected(), MainIndicator::boll);
        // A refused apply must write nothing, not even the indicator half, which reads correctly.
        QVERIFY(!draft.apply());
        QVERIFY(s.writes.isEmpty());
    }

    void loadsTheStoreExplicitly()
    {
        MarketStoreFixture s;
        IndicatorSettings stored = IndicatorSettings::defaults();
        stored.pureCandles = true;
        stored.bollingerMultiplier = 2.5;
        stored.bollingerPeriod = 26;
        s.store.setIndicators(stored);
        IndicatorSettingsDraft draft(s.store);
        // A stored pureCandles flag turns into the explicit choice none and is cleared in the
        // draft, so one field alone carries the choice.
        QCOMPARE(draft.draft.mainIndicator, std::optional(MainIndicator::none));
        QVERIFY(!draft.draft.pureCandles);
        QCOMPARE(draft.bollPeriod, QStringLiteral("26"));
        QCOMPARE(draft.bollMultiplier, QStringLiteral("2.5"));
        // A whole multiplier keeps one decimal, and 0.1 appears without the extra digits of its
        // binary value.
        QCOMPARE(IndicatorSettingsDraft::shortestText(2), QStringLiteral("2.0"));
        QCOMPARE(IndicatorSettingsDraft::shortestText(0.1), QStringLiteral("0.1"));
        QCOMPARE(draft.periods, (IndicatorSettingsDraft::Texts{"5", "20", "60", "120"}));
        QCOMPARE(draft.enabled, (IndicatorSettingsDraft::Switches{true, true, false, false}));
    }

    void sectionsFollowTheChoice()
    {
        MarketStoreFixture s;
        IndicatorSettingsDraft draft(s.store);
        QCOMPARE(draft.selected(), MainIndicator::ma);
        QVERIFY(draft.maEditorEnabled() && !draft.emaEditorEnabled() && !draft.bollingerEnabled());

        draft.choose(MainIndicator::ema);
        QVERIFY(!draft.maEditorEnabled() && draft.emaEditorEnabled() && !draft.bollingerEnabled());
        QCOMPARE(draft.emaEnabled, (IndicatorSettingsDraft::Switches{true, false, false, false}));

        draft.choose(MainIndicator::custom);
        QVERIFY(draft.maEditorEnabled() && draft.emaEditorEnabled() && draft.bollingerEnabled());
        QVERIFY(draft.bollingerCheckable());
        QVERIFY(!draft.bandFillEnabled());
        // Under custom the band fill follows the BOLL switch, so it becomes available only now.
        draft.draft.bollinger = true;
        QVERIFY(draft.bandFillEnabled());

        // Under boll the switch no longer counts: it is off here and cannot be changed, yet the
        // band fill stays available.
        draft.draft.bollinger = false;
        draft.choose(MainIndicator::boll);
        QVERIFY(!draft.bollingerCheckable());
        QVERIFY(draft.bandFillEnabled());

        // With no average on, choosing MA switches on the first one, so the chosen indicator has a
        // line to draw.
        draft.enabled = {false, false, false, false};
        draft.choose(MainIndicator::ma);
        QCOMPARE(draft.enabled, (IndicatorSettingsDraft::Switches{true, false, false, false}));
        // The choices above changed the draft alone; the store still holds its defaults and has
        // saved nothing.
        QCOMPARE(s.store.maSettings(), MASetting::defaults());
        QVERIFY(s.writes.isEmpty());
    }

    void applySavesBothWithTheStoresVolume()
    {
        MarketStoreFixture s;
        IndicatorSettingsDraft draft(s.store);
        draft.periods[3] = QStringLiteral("99");
        draft.enabled[3] = true;
        draft.bollMultiplier = QStringLiteral("2.5");
        // Volume changes after the draft was made, so apply has to take it from the store at that
        // moment; a value copied earlier would be stale.
        s.store.setChartVolume(false);
        // Drops the write just made by setChartVolume, so the list below holds what apply wrote,
        // averages first.
        s.writes.clear();
        QVERIFY(draft.apply());
        QCOMPARE(s.writes, (QStringList{"maSettings", "indicatorSettings"}));
        QCOMPARE(s.store.maSettings()[3], (MASetting{3, 99, true}));
        QCOMPARE(s.store.indicatorSettings().bollingerMultiplier, 2.5);
        QVERIFY(!s.store.indicatorSettings().volume);
        QCOMPARE(s.store.indicatorSettings().mainIndicator, std::optional(MainIndicator::ma));
    }

    void resetThenApplySavesTheDefaults()
    {
        MarketStoreFixture s;
        QList<MASetting> ma = MASetting::defaults();
        ma[2].enabled = true;
        s.store.setMA(ma);
        IndicatorSettings stored = IndicatorSettings::defaults();
        stored.bollinger = true;
        stored.lineWidth = 2;
        stored.volume = false;
        s.store.setIndicators(stored);
        s.writes.clear();

        IndicatorSettingsDraft draft(s.store);
        draft.reset();
        QCOMPARE(draft.bollMultiplier, QStringLiteral("2.0"));
        // Resetting changes the draft's fields but saves nothing until apply.
        QVERIFY(s.writes.isEmpty());
        QVERIFY(draft.apply());
        QCOMPARE(s.store.maSettings(), MASetting::defaults());
        // The defaults are expected with two exceptions: the main indicator is saved as an
        // explicit choice, and volume stays off because the reset leaves it to the store.
        IndicatorSettings expected = IndicatorSettings::defaults();
        expected.mainIndicator = MainIndicator::ma;
        expected.volume = false;
        QCOMPARE(s.store.indicatorSettings(), expected);
    }

    void maColors()
    {
        QCOMPARE(maColor(0), Palette::yellow());
        QCOMPARE(maColor(5), Palette::blue());
        // Large indexes start over, 6 giving the colour of 0, and a negative index still yields a
        // colour.
        QCOMPARE(maColor(6), Palette::yellow());
        QCOMPARE(maColor(-1), Palette::purple());
    }
};

QTEST_GUILESS_MAIN(TestIndicatorSettingsDraft)
#include "tst_indicatorsettingsdraft.moc"
