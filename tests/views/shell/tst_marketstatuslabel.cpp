/*
 * Checks the texts that MarketStatusLabel::of derives from the state of a market store. Each data
 * row describes one state, and the test body replays it on a fresh store in a set order:
 * favourites, selection, then quotes and failures if the row asks for them. The label is built
 * after all of that, and its tooltip is also held against the store's own menu bar title, so the
 * two cannot drift apart.
 */
#include "../../stores/market/MarketStoreFixture.h"
#include "QuoteBuilders.h"
#include "views/shell/MarketStatusLabel.h"

#include <QTest>

class TestMarketStatusLabel : public QObject
{
    Q_OBJECT

private slots:
    void namesTheShownInstrumentAndMarksAFailedRequest_data()
    {
        QTest::addColumn<QStringList>("watched");
        QTest::addColumn<bool>("quoted");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("toolTip");

        QTest::newRow("no instrument") << QStringList{} << false << false << "ORVEL" << "—" << "ORVEL —";
        QTest::newRow("no quote yet") << QStringList{"sh600519"} << false << false << "sh600519" << "—"
                                      << "sh600519 —";
        // The change is measured against the previous price set in the body: (101.5 − 100) / 100
        // gives +1.50%.
        QTest::newRow("quoted") << QStringList{"sh600519"} << true << false << "贵州茅台" << "+1.50%"
                                << "贵州茅台 +1.50%";
        // A failure does not wipe the last known change; the mark goes in front of it.
        QTest::newRow("failed request") << QStringList{"sh600519"} << true << true << "贵州茅台" << "! +1.50%"
                                        << "贵州茅台 ! +1.50%";
        // With no quote to supply a name, the symbol stands in for it, and the mark precedes the
        // dash.
        QTest::newRow("failed before any quote") << QStringList{"sh600519"} << false << true << "sh600519" << "! —"
                                                 << "sh600519 ! —";
    }

    void namesTheShownInstrumentAndMarksAFailedRequest()
    {
        QFETCH(QStringList, watched);
        QFETCH(bool, quoted);
        QFETCH(bool, failed);
        QFETCH(QString, name);
        QFETCH(QString, change);
        QFETCH(QString, toolTip);

        MarketStoreFixture f;
        f.watch(watched);
        // With nothing watched the ticker follows the selection; select nothing known.
        f.store.setSelected(QStringLiteral("nothing"));
        if (quoted) {
            Quote quote = quoteAt(QStringLiteral("sh600519"), QStringLiteral("2026-03-02 10:00:00"), 101.5);
            quote.name = QStringLiteral("贵州茅台");
            quote.previous = 100;
            f.store.setQuotes({{quote.symbol, quote}});
        }
        if (failed)
            f.store.setFailedSymbols({QStringLiteral("sh600519")});

        const auto label = MarketStatusLabel::of(f.store);
        QCOMPARE(label.name, name);
        QCOMPARE(label.change, change);
        QCOMPARE(label.toolTip, toolTip);
        QCOMPARE(label.toolTip, f.store.menuBarTitle());
        // A release build says the same to assistive technology.
        QCOMPARE(label.accessibleName, toolTip);
    }
};

// Runs on a QCoreApplication, so the label has to be built without widgets or a screen.
QTEST_GUILESS_MAIN(TestMarketStatusLabel)
#include "tst_marketstatuslabel.moc"
