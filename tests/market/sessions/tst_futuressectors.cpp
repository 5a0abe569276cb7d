/*
 * Checks the sectors that futures are sorted into: the cases with their titles, the step from a
 * symbol to a sector, and the grouping of catalog rows. Classification goes by the letters of the
 * code and falls back to other when they match no known product. Grouping leaves out sectors
 * without rows and sorts the entries of a sector by code.
 */
#include "market/sessions/FuturesSector.h"

#include <QSet>
#include <QTest>

// Lets a case travel through the QVariant that Qt Test uses for its table columns.
Q_DECLARE_METATYPE(FuturesSector::Case)

namespace {

// Builds a row whose symbol is nf_ plus the code. The two texts after the instrument are the same
// in each row, so they cannot influence the grouping.
CatalogEntry futures(const QString &code)
{
    return CatalogEntry{Instrument{QStringLiteral("nf_") + code, code}, QStringLiteral("上期所"),
                        QStringLiteral("月份合约")};
}

} // namespace

class TestFuturesSectors : public QObject
{
    Q_OBJECT

private slots:
    void titles()
    {
        const auto &all = FuturesSector::allCases();
        QCOMPARE(all.size(), 12);
        QCOMPARE(all.first(), FuturesSector::equityIndex);
        QCOMPARE(all.last(), FuturesSector::other);
        QSet<QString> titles;
        for (const FuturesSector &sector : all) {
            QCOMPARE(FuturesSector::fromRawValue(sector.rawValue()), std::optional(sector));
            titles.insert(sector.id());
        }
        // The set drops duplicates, so a size of 12 proves that no two sectors share an id.
        QCOMPARE(titles.size(), 12);
        QCOMPARE(FuturesSector(FuturesSector::ferrous).rawValue(), QStringLiteral("黑色系"));
        // A shortened title finds nothing; the whole text 黑色系 is needed.
        QVERIFY(!FuturesSector::fromRawValue(u"黑色"));
    }

    void classify_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<FuturesSector::Case>("sector");
        // The full run of letters decides. TA, TL and T begin alike, yet matching on T alone would
        // put TA among the treasury futures.
        QTest::newRow("TA is chemical, not treasury") << "nf_TA605" << FuturesSector::chemical;
        QTest::newRow("TL") << "nf_TL2606" << FuturesSector::treasury;
        QTest::newRow("T alone") << "nf_T2606" << FuturesSector::treasury;
        QTest::newRow("I is ferrous") << "nf_I2605" << FuturesSector::ferrous;
        QTest::newRow("IF is stock index") << "nf_IF2606" << FuturesSector::equityIndex;
        QTest::newRow("SM") << "nf_SM605" << FuturesSector::ferrous;
        QTest::newRow("EC") << "nf_EC2606" << FuturesSector::shipping;
        QTest::newRow("lower case") << "nf_rb2605" << FuturesSector::ferrous;
        QTest::newRow("main contract") << "nf_RB0" << FuturesSector::ferrous;
        QTest::newRow("SI is new energy") << "nf_SI2607" << FuturesSector::newEnergy;
        QTest::newRow("SC") << "nf_SC2606" << FuturesSector::petroleum;
        QTest::newRow("PK") << "nf_PK610" << FuturesSector::oilseeds;
        QTest::newRow("LG") << "nf_LG2607" << FuturesSector::agriculture;
        QTest::newRow("AU") << "nf_AU2606" << FuturesSector::precious;
        QTest::newRow("AD") << "nf_AD2606" << FuturesSector::nonferrous;
        QTest::newRow("unknown product") << "nf_XX2606" << FuturesSector::other;
        QTest::newRow("digit first") << "nf_2605" << FuturesSector::other;
        QTest::newRow("empty code") << "nf_" << FuturesSector::other;
        // The market is not checked: SH is read as a product code here, so the answer is
        // meaningful for futures symbols alone.
        QTest::newRow("a share by its code letters") << "SH600519" << FuturesSector::chemical;
    }

    void classify()
    {
        QFETCH(QString, symbol);
        QFETCH(FuturesSector::Case, sector);
        // The name is left empty, which shows that the symbol is enough.
        QCOMPARE(FuturesSector::classify(Instrument{symbol, QString()}), FuturesSector(sector));
    }

    void groups()
    {
        QVERIFY(FuturesSector::groups({}).isEmpty());

        const QList<CatalogEntry> rows{futures("RB2605"), futures("IF2606"), futures("XX2601"), futures("RB0"),
                                       futures("HC2605"), futures("RB2601"), futures("AU2606")};
        const auto groups = FuturesSector::groups(rows);
        QList<FuturesSector> sectors;
        QStringList codes;
        for (const auto &group : groups) {
            sectors.append(group.sector);
            QStringList groupCodes;
            for (const auto &entry : group.entries)
                groupCodes.append(entry.instrument.code());
            codes.append(groupCodes.join(u','));
        }
        // The order of the sectors is fixed and does not follow the input, where RB comes before
        // IF.
        QCOMPARE(sectors, (QList<FuturesSector>{FuturesSector::equityIndex, FuturesSector::precious,
                                                FuturesSector::ferrous, FuturesSector::other}));
        // Codes compare as text: RB0 precedes RB2601 because 0 sorts before 2.
        QCOMPARE(codes, (QStringList{"IF2606", "AU2606", "HC2605,RB0,RB2601,RB2605", "XX2601"}));
        QCOMPARE(groups[2].id(), QStringLiteral("黑色系"));
    }

    void equalCodesKeepTheirOrder()
    {
        CatalogEntry first = futures("RB2605");
        CatalogEntry second = futures("RB2605");
        second.instrument.name = QStringLiteral("螺纹钢2605");
        // The rows differ in name only, and the named one goes in first. It must stay first, so a
        // tie on the code may not be broken by name.
        const auto groups = FuturesSector::groups({second, first});
        QCOMPARE(groups.size(), 1);
        QCOMPARE(groups[0].entries, (QList<CatalogEntry>{second, first}));
    }
};

QTEST_GUILESS_MAIN(TestFuturesSectors)
#include "tst_futuressectors.moc"
