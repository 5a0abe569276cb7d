/*
 * Checks that the night-window test for futures judges an instant by the Beijing clock, whatever
 * zone the QDateTime carries: open from 20:55:00, across midnight, until just before 02:30:00.
 */
#include "market/sessions/FuturesSession.h"

#include <QTest>
#include <QTimeZone>
#include <ctime>

class TestNightWindow : public QObject
{
    Q_OBJECT

private slots:
    // The machine's zone must not matter.
    void initTestCase()
    {
        // Set before any QDateTime is converted, so that toLocalTime below yields New York time.
        qputenv("TZ", "America/New_York");
        tzset();
    }

    void beijingClock_data()
    {
        QTest::addColumn<QString>("clock");
        QTest::addColumn<bool>("night");
        QTest::newRow("just before") << "20:54:59" << false;
        QTest::newRow("opens") << "20:55:00" << true;
        QTest::newRow("late evening") << "23:59:59" << true;
        QTest::newRow("midnight") << "00:00:00" << true;
        QTest::newRow("last second") << "02:29:59" << true;
        QTest::newRow("closed") << "02:30:00" << false;
        QTest::newRow("day session") << "10:00:00" << false;
    }

    void beijingClock()
    {
        QFETCH(QString, clock);
        QFETCH(bool, night);
        const QDateTime beijing(QDate(2026, 3, 10), QTime::fromString(clock, u"HH:mm:ss"),
                                QTimeZone("Asia/Shanghai"));
        QCOMPARE(FuturesSession::isNightWindow(beijing), night);
        // Same instant on another clock: 20:55 in Beijing is 08:55 here, which fails if the hour
        // is read without converting.
        QCOMPARE(FuturesSession::isNightWindow(beijing.toLocalTime()), night);
        QCOMPARE(FuturesSession::isNightWindow(beijing.toUTC()), night);
    }
};

QTEST_GUILESS_MAIN(TestNightWindow)
#include "tst_nightwindow.moc"
