/*
 * Pins down the defaults, the validity rules and the JSON form of the indicator settings and their
 * moving-average slots. Decoding and validation are tested apart: fromJson throws JsonDecodeError
 * for a missing key or a wrong type, while valid() judges ranges, ids and duplicate periods. Code
 * that loads settings therefore needs both steps, decoding first. The decoding tables start from a
 * correct object, change one key and state whether the result may still be read.
 */
#include "platform/JsonFields.h"
#include "sources/indicators/IndicatorSettings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <limits>

namespace {

// Comparisons with NaN are false, so a range test written as "below minimum or above maximum"
// would accept it; the rows using this value demand a refusal.
const double notANumber = std::numeric_limits<double>::quiet_NaN();
const double infinity = std::numeric_limits<double>::infinity();

// Replaces one default slot. The given slot should carry an id equal to the index, otherwise the
// id rule fails and hides the rule under test.
QList<MASetting> withSlot(qsizetype index, MASetting slot)
{
    QList<MASetting> list = MASetting::defaults();
    list[index] = slot;
    return list;
}

// Malformed text yields an empty object and no error, so a typing slip in a test shows up as
// missing keys.
QJsonObject parse(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

// Undefined removes the key.
QJsonObject changed(QJsonObject object, const QString &key, const QJsonValue &value)
{
    // A default QJsonValue is null, not undefined. It is stored as JSON null, which keeps the rows
    // for a missing key and for a null value apart.
    if (value.isUndefined())
        object.remove(key);
    else
        object.insert(key, value);
    return object;
}

} // namespace

class TestIndicatorSettings : public QObject
{
    Q_OBJECT

private slots:
    void defaults()
    {
        QCOMPARE(MASetting::defaults(),
                 (QList<MASetting>{{0, 5, true}, {1, 20, true}, {2, 60, false}, {3, 120, false}}));
        const IndicatorSettings settings = IndicatorSettings::defaults();
        // Since the defaults equal a plain IndicatorSettings{}, the designated initializers in the
        // tables below start from the defaults and change just the fields they name.
        QCOMPARE(settings, IndicatorSettings{});
        // Empty means that no indicator was chosen explicitly, which is different from an explicit
        // MainIndicator::none.
        QVERIFY(!settings.mainIndicator);
        QVERIFY(!settings.pureCandles);
        QVERIFY(settings.volume);
        QCOMPARE(settings.ema, (QList<MASetting>{{0, 12, false}, {1, 26, false}, {2, 60, false}, {3, 120, false}}));
        QVERIFY(!settings.bollinger);
        QCOMPARE(settings.bollingerPeriod, 20);
        QCOMPARE(settings.bollingerMultiplier, 2.0);
        QVERIFY(settings.bandFill);
        QCOMPARE(settings.lineWidth, 1.0);
        QVERIFY(settings.valid());
        QVERIFY(MASetting::valid(MASetting::defaults()));
    }

    void mainIndicatorTexts()
    {
        // These texts are what ends up in stored settings, so changing one would make existing
        // files unreadable. Their order is that of allCases().
        const QStringList raw{"无主图指标", "MA", "EMA", "BOLL", "自定义组合"};
        // Comparing the sizes first keeps the loop from indexing past the end of either list.
        QCOMPARE(MainIndicators::allCases().size(), raw.size());
        for (qsizetype i = 0; i < raw.size(); ++i) {
            const MainIndicator indicator = MainIndicators::allCases()[i];
            QCOMPARE(MainIndicators::rawValue(indicator), raw[i]);
            QCOMPARE(MainIndicators::fromRawValue(raw[i]), std::optional(indicator));
        }
        // The match is exact: another case, a trailing space, an empty text and the enumerator's
        // own name are all turned down.
        for (const char *other : {"ma", "Boll", "MA ", "", "none"})
            QVERIFY2(!MainIndicators::fromRawValue(QString::fromUtf8(other)), other);
    }

    // A valid list has exactly four slots, ids that equal their position, periods from 1 to 250
    // and no period shared by two enabled slots.
    void slotListValidity_data()
    {
        QTest::addColumn<QList<MASetting>>("list");
        QTest::addColumn<bool>("valid");
        const QList<MASetting> d = MASetting::defaults();
        QTest::newRow("defaults") << d << true;
        QTest::newRow("ids out of order") << QList<MASetting>{d[0], d[1], d[3], d[2]} << false;
        QTest::newRow("ids not from 0") << QList<MASetting>{{1, 5, true}, {2, 20, true}, {3, 60, false}, {4, 120, false}}
                                        << false;
        QTest::newRow("three slots") << d.first(3) << false;
        QTest::newRow("five slots") << (d + QList<MASetting>{{4, 30, false}}) << false;
        QTest::newRow("empty") << QList<MASetting>{} << false;
        // The range applies to disabled slots too, so switching a slot on later cannot bring in a
        // bad period.
        QTest::newRow("period 251 while disabled") << withSlot(3, {3, 251, false}) << false;
        QTest::newRow("period 0") << withSlot(2, {2, 0, false}) << false;
        QTest::newRow("negative period") << withSlot(2, {2, -5, false}) << false;
        QTest::newRow("period 1") << withSlot(0, {0, 1, true}) << true;
        QTest::newRow("period 250") << withSlot(3, {3, 250, true}) << true;
        QTest::newRow("two disabled slots share 20")
            << QList<MASetting>{{0, 5, true}, {1, 20, false}, {2, 20, false}, {3, 120, false}} << true;
        // A shared period counts as a clash just when both slots are enabled; one enabled and one
        // disabled slot may both hold 20.
        QTest::newRow("enabled and disabled share 20")
            << QList<MASetting>{{0, 5, true}, {1, 20, true}, {2, 20, false}, {3, 120, false}} << true;
        QTest::newRow("two enabled slots share 20")
            << QList<MASetting>{{0, 5, true}, {1, 20, true}, {2, 20, true}, {3, 120, false}} << false;
    }

    void slotListValidity()
    {
        QFETCH(QList<MASetting>, list);
        QFETCH(bool, valid);
        QCOMPARE(MASetting::valid(list), valid);
    }

    // Each range is probed on both sides of its ends, which belong to it: period 2 to 250,
    // multiplier 0.1 to 10, line width 0.5 to 3. These limits hold even though bollinger is off in
    // the rows.
    void settingsValidity_data()
    {
        QTest::addColumn<IndicatorSettings>("settings");
        QTest::addColumn<bool>("valid");
        // The band calculation itself accepts period 1 and returns bands of zero width; as a
        // setting it is refused.
        QTest::newRow("BOLL period 1") << IndicatorSettings{.bollingerPeriod = 1} << false;
        QTest::newRow("BOLL period 2") << IndicatorSettings{.bollingerPeriod = 2} << true;
        QTest::newRow("BOLL period 250") << IndicatorSettings{.bollingerPeriod = 250} << true;
        QTest::newRow("BOLL period 251") << IndicatorSettings{.bollingerPeriod = 251} << false;
        QTest::newRow("multiplier 0.09") << IndicatorSettings{.bollingerMultiplier = 0.09} << false;
        QTest::newRow("multiplier 0.1") << IndicatorSettings{.bollingerMultiplier = 0.1} << true;
        QTest::newRow("multiplier 10") << IndicatorSettings{.bollingerMultiplier = 10} << true;
        QTest::newRow("multiplier 10.01") << IndicatorSettings{.bollingerMultiplier = 10.01} << false;
        QTest::newRow("multiplier NaN") << IndicatorSettings{.bollingerMultiplier = notANumber} << false;
        QTest::newRow("multiplier infinite") << IndicatorSettings{.bollingerMultiplier = infinity} << false;
        QTest::newRow("line width 0.4") << IndicatorSettings{.lineWidth = 0.4} << false;
        QTest::newRow("line width 0.5") << IndicatorSettings{.lineWidth = 0.5} << true;
        QTest::newRow("line width 3") << IndicatorSettings{.lineWidth = 3} << true;
        QTest::newRow("line width 3.1") << IndicatorSettings{.lineWidth = 3.1} << false;
        QTest::newRow("line width NaN") << IndicatorSettings{.lineWidth = notANumber} << false;
        // Slots 0 and 1 are both enabled with period 12, so the EMA list breaks the same rule as
        // an MA list would.
        QTest::newRow("EMA slots follow the slot rule")
            << IndicatorSettings{.ema = {{0, 12, true}, {1, 12, true}, {2, 60, false}, {3, 120, false}}} << false;
        QTest::newRow("EMA slot list too short") << IndicatorSettings{.ema = {{0, 12, true}}} << false;
    }

    void settingsValidity()
    {
        QFETCH(IndicatorSettings, settings);
        QFETCH(bool, valid);
        QCOMPARE(settings.valid(), valid);
    }

    void settingsRoundTrip_data()
    {
        QTest::addColumn<IndicatorSettings>("settings");
        QTest::newRow("defaults") << IndicatorSettings{};
        // One row per enumerator, named by its stored text, so that a new case in allCases() is
        // covered without a change here.
        for (MainIndicator indicator : MainIndicators::allCases())
            QTest::newRow(qPrintable(MainIndicators::rawValue(indicator)))
                << IndicatorSettings{.mainIndicator = indicator};
        // Every field differs from its default. A field left out by toJson or fromJson would come
        // back with its default value and fail the comparison.
        QTest::newRow("every field changed")
            << IndicatorSettings{.mainIndicator = MainIndicator::boll,
                                 .pureCandles = true,
                                 .volume = false,
                                 .ema = {{0, 7, true}, {1, 26, false}, {2, 99, true}, {3, 120, false}},
                                 .bollinger = true,
                                 .bollingerPeriod = 26,
                                 .bollingerMultiplier = 2.5,
                                 .bandFill = false,
                                 .lineWidth = 1.5};
    }

    void settingsRoundTrip()
    {
        QFETCH(IndicatorSettings, settings);
        // Going through bytes tests what a file would hold, not just the object in memory.
        const QByteArray stored = QJsonDocument(settings.toJson()).toJson();
        const QJsonObject object = QJsonDocument::fromJson(stored).object();
        QStringList keys{"pureCandles", "volume", "ema", "bollinger", "bollingerPeriod", "bollingerMultiplier",
                         "bandFill", "lineWidth"};
        // An empty choice leaves the key out altogether instead of writing null, so the expected
        // key list depends on it.
        if (settings.mainIndicator) {
            keys.append("mainIndicator");
            QCOMPARE(object.value("mainIndicator").toString(), MainIndicators::rawValue(*settings.mainIndicator));
        }
        // QJsonObject::keys() returns sorted keys, so the expected list has to be sorted as well.
        // Comparing whole lists also catches keys that should not be there.
        keys.sort();
        QCOMPARE(object.keys(), keys);
        // The periods must be JSON numbers; integers written as text would be refused by the
        // decoder.
        QVERIFY(object.value("bollingerPeriod").isDouble());
        QVERIFY(object.value("ema").toArray().first().toObject().value("period").isDouble());
        QCOMPARE(IndicatorSettings::fromJson(object), settings);
    }

    void settingsDecoding_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("ok");
        const QJsonValue removed(QJsonValue::Undefined);
        // mainIndicator is the one optional key: missing and null both mean no choice. A text that
        // is present but unknown is still an error and does not fall back to empty.
        QTest::newRow("no mainIndicator") << "mainIndicator" << removed << true;
        QTest::newRow("null mainIndicator") << "mainIndicator" << QJsonValue() << true;
        QTest::newRow("unknown mainIndicator") << "mainIndicator" << QJsonValue("KDJ") << false;
        QTest::newRow("mainIndicator in the wrong case") << "mainIndicator" << QJsonValue("boll") << false;
        QTest::newRow("mainIndicator as a number") << "mainIndicator" << QJsonValue(1) << false;
        // The other eight keys are required; a missing one is reported and not filled in from the
        // defaults.
        for (const char *key : {"pureCandles", "volume", "ema", "bollinger", "bollingerPeriod", "bollingerMultiplier",
                                "bandFill", "lineWidth"})
            QTest::addRow("no %s", key) << QString::fromLatin1(key) << removed << false;
        QTest::newRow("Boolean as text") << "volume" << QJsonValue("true") << false;
        QTest::newRow("Boolean as number") << "bandFill" << QJsonValue(1) << false;
        QTest::newRow("period as text") << "bollingerPeriod" << QJsonValue("20") << false;
        // 20.5 is a JSON number but no integer, and it must be refused rather than cut to 20.
        QTest::newRow("fractional period") << "bollingerPeriod" << QJsonValue(20.5) << false;
        QTest::newRow("multiplier as text") << "bollingerMultiplier" << QJsonValue("2") << false;
        QTest::newRow("null line width") << "lineWidth" << QJsonValue() << false;
        QTest::newRow("ema as object") << "ema" << QJsonValue(QJsonObject{}) << false;
        QTest::newRow("ema slot not an object") << "ema" << QJsonValue(QJsonArray{5}) << false;
        QTest::newRow("ema slot without enabled")
            << "ema" << QJsonValue(QJsonArray{QJsonObject{{"id", 0}, {"period", 12}}}) << false;
        // Decoding checks types only; the ranges are the caller's.
        QTest::newRow("out-of-range line width") << "lineWidth" << QJsonValue(99) << true;
        // One slot with id 7 and period 0 breaks three rules of valid() and decodes nevertheless.
        QTest::newRow("short ema list")
            << "ema" << QJsonValue(QJsonArray{QJsonObject{{"id", 7}, {"period", 0}, {"enabled", true}}}) << true;
    }

    void settingsDecoding()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QFETCH(bool, ok);
        // Period 30 and an explicit EMA are not defaults, so the checks below can tell a decoded
        // value from one that was merely left at its default.
        const IndicatorSettings base{.mainIndicator = MainIndicator::ema, .bollingerPeriod = 30};
        const QJsonObject object = changed(base.toJson(), key, value);
        try {
            const IndicatorSettings decoded = IndicatorSettings::fromJson(object);
            // Reaching this line means that nothing was thrown, so a row that expects a failure
            // ends here.
            QVERIFY2(ok, "decoding should have failed");
            // The two readable rows for this key are missing and null, and both must leave the
            // choice empty; for other keys the choice has to survive.
            if (key == "mainIndicator")
                QVERIFY(!decoded.mainIndicator);
            else
                QCOMPARE(decoded.mainIndicator, base.mainIndicator);
            QCOMPARE(decoded.bollingerPeriod, 30);
        } catch (const JsonDecodeError &error) {
            // Just JsonDecodeError counts as a refusal. Another exception type leaves the function
            // and is not taken for an expected failure.
            QVERIFY2(!ok, error.what());
        }
    }

    void storedTextDecodes()
    {
        // Hand-written text shows what the decoder tolerates: 20.0 is an integer period, 2 is a
        // multiplier without decimals, and an unknown key is ignored.
        const IndicatorSettings decoded = IndicatorSettings::fromJson(parse(R"({
            "pureCandles": false, "volume": true, "bollinger": true, "bollingerPeriod": 20.0,
            "bollingerMultiplier": 2, "bandFill": true, "lineWidth": 1.25, "unknownKey": 1,
            "ema": [{"id": 0, "period": 12, "enabled": true}, {"id": 1, "period": 26, "enabled": false},
                    {"id": 2, "period": 60, "enabled": false}, {"id": 3, "period": 120, "enabled": false}]})"));
        IndicatorSettings expected{.bollinger = true, .lineWidth = 1.25};
        expected.ema[0].enabled = true;
        QCOMPARE(decoded, expected);
    }

    void slotDecoding_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("ok");
        const QJsonValue removed(QJsonValue::Undefined);
        // Writes the id the slot already has, which makes this the one row that must decode.
        QTest::newRow("unchanged") << "id" << QJsonValue(2) << true;
        for (const char *key : {"id", "period", "enabled"})
            QTest::addRow("no %s", key) << QString::fromLatin1(key) << removed << false;
        QTest::newRow("period as text") << "period" << QJsonValue("60") << false;
        QTest::newRow("fractional id") << "id" << QJsonValue(1.5) << false;
        // 1e19 has no fraction but exceeds the largest signed 64-bit value, about 9.22e18, so a
        // check for whole numbers alone would let it through.
        QTest::newRow("period beyond 64 bits") << "period" << QJsonValue(1e19) << false;
        // Numbers are not converted to Booleans: 0 is an error and does not mean false.
        QTest::newRow("enabled as number") << "enabled" << QJsonValue(0) << false;
        QTest::newRow("null enabled") << "enabled" << QJsonValue() << false;
    }

    void slotDecoding()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QFETCH(bool, ok);
        const MASetting slot{2, 60, true};
        // Fixes the stored key names and types separately from the decoder; a round trip alone
        // would still pass if both sides changed together.
        QCOMPARE(slot.toJson(), parse(R"({"id": 2, "period": 60, "enabled": true})"));
        try {
            QCOMPARE(MASetting::fromJson(changed(slot.toJson(), key, value)), slot);
            QVERIFY2(ok, "decoding should have failed");
        } catch (const JsonDecodeError &error) {
            QVERIFY2(!ok, error.what());
        }
    }

    void slotListRoundTrip()
    {
        // Holds both ends of the period range, 250 and 1, together with mixed enabled flags.
        const QList<MASetting> list{{0, 250, false}, {1, 1, true}, {2, 60, true}, {3, 120, false}};
        const QJsonArray array = MASetting::toJson(list);
        QCOMPARE(array.size(), 4);
        QCOMPARE(MASetting::fromJson(QJsonDocument::fromJson(QJsonDocument(array).toJson()).array()), list);
        // One bad element fails the whole list. The first element is good and a short list is
        // allowed in decoding, so the error must come from the text "x".
        QVERIFY_THROWS_EXCEPTION(JsonDecodeError, MASetting::fromJson(QJsonArray{array[0], QJsonValue("x")}));
    }
};

// QTEST_GUILESS_MAIN supplies main(), and the moc include below it provides the meta-object of the
// class above.
QTEST_GUILESS_MAIN(TestIndicatorSettings)
#include "tst_indicatorsettings.moc"
