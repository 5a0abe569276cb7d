/*
 * Checks the widget that stands in for a chart while data is loading or absent. Its text depends
 * on the loading flag alone, while the retry button also needs a callback to run. Pressing the
 * button only calls back; the host switches the widget to loading through setLoading().
 */
#include "market/theme/Palette.h"
#include "views/charts/ui/ChartPlaceholder.h"
#include "views/theme/TerminalPalette.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

class TestChartPlaceholder : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test, so the application palette is in place before a placeholder
    // is built and its colours are read.
    void initTestCase() { QApplication::setPalette(terminalPalette()); }

    void showsTheStateAndTheRetryOnlyWhenIdle_data()
    {
        QTest::addColumn<bool>("loading");
        QTest::addColumn<bool>("withRetry");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("button");
        QTest::newRow("loading with retry") << true << true << "加载中…" << false;
        QTest::newRow("loading") << true << false << "加载中…" << false;
        QTest::newRow("empty") << false << false << "暂无图表数据" << false;
        QTest::newRow("empty with retry") << false << true << "暂无图表数据" << true;
    }

    void showsTheStateAndTheRetryOnlyWhenIdle()
    {
        QFETCH(bool, loading);
        QFETCH(bool, withRetry);
        QFETCH(QString, text);
        QFETCH(bool, button);
        // An empty std::function stands for no retry, whereas the lambda is callable even though
        // it does nothing. The button must depend on that difference.
        ChartPlaceholder placeholder(loading, withRetry ? std::function<void()>([] {}) : std::function<void()>());
        placeholder.show();
        QCOMPARE(placeholder.status()->text(), text);
        QCOMPARE(placeholder.retryButton()->isVisible(), button);
        QCOMPARE(placeholder.status()->palette().color(QPalette::WindowText), Palette::muted());
    }

    void oneRetryPerPress()
    {
        int retries = 0;
        ChartPlaceholder placeholder(false, [&retries] { ++retries; });
        placeholder.show();
        QCOMPARE(placeholder.retryButton()->text(), QStringLiteral("重新加载"));
        QCOMPARE(placeholder.retryButton()->palette().color(QPalette::ButtonText), Palette::accent());
        QTest::mouseClick(placeholder.retryButton(), Qt::LeftButton);
        QCOMPARE(retries, 1);
        // The second press counts as well, so a press does not by itself hide or disable the
        // button.
        QTest::mouseClick(placeholder.retryButton(), Qt::LeftButton);
        QCOMPARE(retries, 2);

        // Once its load starts the host shows it loading: no button to press.
        placeholder.setLoading(true);
        QVERIFY(!placeholder.retryButton()->isVisible());
        QCOMPARE(placeholder.status()->text(), QStringLiteral("加载中…"));
    }

    void staysCentredInALargeArea()
    {
        ChartPlaceholder placeholder(false, [] {});
        placeholder.resize(900, 600);
        placeholder.show();
        const QRect text = placeholder.status()->geometry();
        const QRect button = placeholder.retryButton()->geometry();
        // Half of the width of 900 is 450; the one pixel of slack absorbs integer rounding of the
        // centres.
        QVERIFY(std::abs(text.center().x() - 450) <= 1);
        QVERIFY(std::abs(button.center().x() - 450) <= 1);
        // QRect::bottom() is the last row inside the rectangle, hence the extra 1: a text ending
        // in row 299 and a button starting in row 308 leave 308 - 299 - 1 = 8 free rows.
        QCOMPARE(button.top() - text.bottom() - 1, 8);
        // Text and button are centred together as one block, so neither has to sit at row 300 on
        // its own.
        const int middle = (text.top() + button.bottom()) / 2;
        QVERIFY(std::abs(middle - 300) <= 1);
    }
};

QTEST_MAIN(TestChartPlaceholder)
#include "tst_chartplaceholder.moc"
