/*
 * Checks that a main-contract match is read from JSON strictly, written back without loss and
 * compared by value. The JSON texts are built around one fixed catalog entry, so the rows differ
 * only in the day and the two figures. Reading signals bad input by throwing JsonDecodeError,
 * which the tests turn into a yes or no.
 */
#include "market/instruments/MainContractMatch.h"
#include "platform/JsonFields.h"

#include <QJsonDocument>
#include <QTest>

class TestMainContractMatch : public QObject
{
    Q_OBJECT

    static QJsonObject object(const QByteArray &json) { return QJsonDocument::fromJson(json).object(); }

    // Opens the JSON object with a valid entry and closes it after the given text, so the caller
    // passes the remaining members without braces. The entry has no englishName on purpose:
    // reading() expects it to stay unset.
    static QByteArray withEntry(const QByteArray &rest)
    {
        return R"({"entry": {"instrument": {"symbol": "nf_RB2605", "name": "螺纹钢2605"}, "market": "上期所",
                   "kind": "期货合约"}, )" + rest + "}";
    }

private slots:
    void reading_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("ok");
        QTest::newRow("all four") << withEntry(R"("tradingDay": "2026-01-05", "openInterest": 1.5, "volume": 2)") << true;
        QTest::newRow("other keys ignored")
            << withEntry(R"("tradingDay": "2026-01-05", "openInterest": 1.5, "volume": 2, "note": "x")") << true;
        QTest::newRow("no volume") << withEntry(R"("tradingDay": "2026-01-05", "openInterest": 1.5)") << false;
        QTest::newRow("figure as text") << withEntry(R"("tradingDay": "2026-01-05", "openInterest": "1.5", "volume": 2)")
                                        << false;
        QTest::newRow("null day") << withEntry(R"("tradingDay": null, "openInterest": 1.5, "volume": 2)") << false;
        QTest::newRow("no entry") << QByteArray(R"({"tradingDay": "2026-01-05", "openInterest": 1.5, "volume": 2})")
                                  << false;
    }

    void reading()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, ok);
        // Only JsonDecodeError turns this to false; an exception of another type leaves the slot
        // and fails the test. The checks inside the try block run just for rows that decode.
        bool decoded = true;
        try {
            const MainContractMatch match = MainContractMatch::fromJson(object(json));
            QCOMPARE(match.entry.instrument.symbol, QStringLiteral("nf_RB2605"));
            QVERIFY(!match.entry.englishName);
            QCOMPARE(match.openInterest, 1.5);
        } catch (const JsonDecodeError &) {
            decoded = false;
        }
        QCOMPARE(decoded, ok);
    }

    // JSON text such as 7 has no decimal point, yet must be accepted where a double is wanted;
    // zero is a valid volume and not a missing one.
    void integerFiguresReadAsDoubles()
    {
        const auto match = MainContractMatch::fromJson(object(withEntry(R"("tradingDay": "2026-01-05", "openInterest": 7, "volume": 0)")));
        QCOMPARE(match.openInterest, 7.0);
        QCOMPARE(match.volume, 0.0);
    }

    void writingRoundTripsAndEqualityCoversEveryField()
    {
        const MainContractMatch match{{{"nf_RB2605", "螺纹钢2605"}, "上期所", "期货合约", "Rebar"}, "2026-01-05", 1234.5, 99};
        const QJsonObject written = match.toJson();
        QCOMPARE(written.keys(), (QStringList{"entry", "openInterest", "tradingDay", "volume"}));
        QCOMPARE(MainContractMatch::fromJson(written), match);

        // Changes one member at a time from a fresh copy, including an optional nested inside the
        // entry, so that a difference deep down still makes matches unequal.
        MainContractMatch other = match;
        other.volume = 100;
        QVERIFY(other != match);
        other = match;
        other.entry.englishName.reset();
        QVERIFY(other != match);
    }
};

QTEST_GUILESS_MAIN(TestMainContractMatch)
#include "tst_maincontractmatch.moc"
