/*
 * Pins down the table of windows that WindowScenes holds. One test looks up each expected id and
 * compares the title, the sizes and the two flags; the other walks the whole list for its length,
 * its first entry and repeated ids. Together they catch a changed entry as well as an added or
 * dropped one.
 */
#include "views/shell/WindowScene.h"

#include <QTest>

using OptionalSize = std::optional<QSize>;
// Test columns store their values by metatype, so the optional size is declared as one for
// addColumn and QFETCH.
Q_DECLARE_METATYPE(OptionalSize)

class TestWindowScenes : public QObject
{
    Q_OBJECT

private slots:
    void everyWindowHasItsTitleAndSizes_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("title");
        QTest::addColumn<OptionalSize>("size");
        QTest::addColumn<OptionalSize>("minimum");
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<bool>("quickSearch");
        // An empty optional means the scene states no size at all. It equals another empty
        // optional and differs from one holding a default QSize.
        const OptionalSize none;
        QTest::newRow("market") << "market" << "Orvel Market" << OptionalSize(QSize(1400, 880))
                                << OptionalSize(QSize(1100, 720)) << false << true;
        QTest::newRow("main-contracts") << "main-contracts" << "期货主力 · Orvel Market"
                                        << OptionalSize(QSize(1200, 820)) << OptionalSize(QSize(900, 650)) << false
                                        << true;
        QTest::newRow("product-contracts") << "product-contracts" << "同品种对比 · Orvel Market"
                                           << OptionalSize(QSize(1380, 900)) << OptionalSize(QSize(1060, 730))
                                           << false << true;
        QTest::newRow("catalog") << "catalog" << "发现品种 · Orvel Market" << OptionalSize(QSize(1080, 780))
                                 << OptionalSize(QSize(900, 680)) << false << false;
        QTest::newRow("monitor") << "monitor" << "多品种看盘 · Orvel Market" << OptionalSize(QSize(1440, 900)) << none
                                 << false << true;
        // The one fixed-size window among the rows; it states neither a default size nor a
        // minimum.
        QTest::newRow("monitor-settings") << "monitor-settings" << "整组看盘设置 · Orvel Market" << none << none
                                          << true << false;
        QTest::newRow("us-extended") << "us-extended" << "美股盘前／盘后 · Orvel Market"
                                     << OptionalSize(QSize(860, 560)) << none << false << false;
        QTest::newRow("groups") << "groups" << "自选分组 · Orvel Market" << OptionalSize(QSize(840, 620))
                                << OptionalSize(QSize(740, 520)) << false << false;
    }

    void everyWindowHasItsTitleAndSizes()
    {
        QFETCH(QString, id);
        QFETCH(QString, title);
        QFETCH(OptionalSize, size);
        QFETCH(OptionalSize, minimum);
        QFETCH(bool, fixed);
        QFETCH(bool, quickSearch);
        const auto scene = WindowScenes::find(id);
        // Ends the row for an unknown id before the result is dereferenced.
        QVERIFY(scene);
        QCOMPARE(scene->title(), title);
        QCOMPARE(scene->defaultSize, size);
        QCOMPARE(scene->contentMinimum, minimum);
        QCOMPARE(scene->fixedSize, fixed);
        QCOMPARE(scene->quickSearch, quickSearch);
    }

    void theMainWindowComesFirstAndIdsAreUnique()
    {
        QStringList ids;
        for (const WindowScene &scene : WindowScenes::all())
            ids.append(scene.id);
        // Eight matches the rows of the table above, so a new window needs both a row there and a
        // new count here.
        QCOMPARE(ids.size(), 8);
        QCOMPARE(ids.first(), QString("market"));
        // Two scenes sharing an id would leave seven entries here, and the second size check would
        // fail.
        ids.removeDuplicates();
        QCOMPARE(ids.size(), 8);
        QVERIFY(!WindowScenes::find("settings"));
    }
};

QTEST_GUILESS_MAIN(TestWindowScenes)
#include "tst_windowscenes.moc"
