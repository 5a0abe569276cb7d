/*
 * Checks which instruments stay shown at a given moment under the night filter. Rows give a
 * symbol, a Beijing clock time and the expected answer; includes() builds the moment and asks
 * twice, in Beijing time and in local time. A future without a night session is hidden from
 * 20:55:00 up to, but not including, 02:30:00.
 */
#include "views/monitor/MonitorSessionFilter.h"

#include <QTest>
#include <QTimeZone>
#include <ctime>

class TestMonitorSessionFilter : public QObject
{
    Q_OBJECT

private slots:
    // The machine's own zone must not matter.
    void initTestCase()
    {
        // New York is 12 hours behind Beijing in June, so 20:55 in Beijing reads 08:55 locally and
        // a filter using the local clock would fail. tzset() makes the C library take up the new
        // TZ.
        qputenv("TZ", "America/New_York");
        tzset();
    }

    void includes_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("beijing");
        QTest::addColumn<bool>("shown");
        // A day-only index future across both edges of the night window.
        QTest::newRow("before the night") << "nf_IF2506" << "20:54:59" << true;
        QTest::newRow("night opens") << "nf_IF2506" << "20:55:00" << false;
        // The window crosses midnight, so both late and early hours lie inside.
        QTest::newRow("last night second") << "nf_IF2506" << "02:29:59" << false;
        QTest::newRow("night over") << "nf_IF2506" << "02:30:00" << true;
        QTest::newRow("day session") << "nf_IF2506" << "10:00:00" << true;
        // Main contracts: by their product.
        QTest::newRow("rebar trades at night") << "nf_RB0" << "23:00:00" << true;
        QTest::newRow("index future does not") << "nf_IF0" << "23:00:00" << false;
        // Everything that is no domestic future stays at any hour.
        for (const char *symbol : {"sh600519", "sz000001", "hf_CL", "gb_aapl", "rt_hk00700"})
            for (const char *clock : {"23:00:00", "01:00:00", "10:00:00"})
                QTest::addRow("%s at %s", symbol, clock) << symbol << clock << true;
    }

    void includes()
    {
        QFETCH(QString, symbol);
        QFETCH(QString, beijing);
        QFETCH(bool, shown);
        const QDateTime moment(QDate(2025, 6, 10), QTime::fromString(beijing, u"HH:mm:ss"),
                               QTimeZone("Asia/Shanghai"));
        const Instrument instrument{symbol, symbol};
        QCOMPARE(MonitorSessionFilter::includes(instrument, moment), shown);
        // Same instant, other zone: the answer must not change.
        QCOMPARE(MonitorSessionFilter::includes(instrument, moment.toLocalTime()), shown);
    }
};

QTEST_GUILESS_MAIN(TestMonitorSessionFilter)
#include "tst_monitorsessionfilter.moc"
