/*
 * Checks how the footer condenses the state of quotes, catalog, contract directory and settings
 * into one line, longer details and a warning flag. Table rows pass a Sources value to
 * MarketFooterStatus::of() and compare the texts, and the colours are derived from the expected
 * flag.
 */
#include "market/theme/Palette.h"
#include "views/market/MarketFooterStatus.h"

#include <QTest>

using Sources = MarketFooterStatus::Sources;
// Needed to carry Sources through addColumn() and QFETCH. It must stand at global scope, before
// the first use.
Q_DECLARE_METATYPE(Sources)

namespace {

const QString connected = QStringLiteral("Orvel财经 · 已连接");
const QString catalogFailed = QStringLiteral("目录更新失败（2 项） · 等待重试");

} // namespace

class TestMarketFooterStatus : public QObject
{
    Q_OBJECT

private slots:
    void sumsUpTheThreeSources_data()
    {
        // Sources is filled by position: warning flag, quote message, its detail, catalog message,
        // catalog details, directory errors, fetch time, settings error.
        QTest::addColumn<Sources>("sources");
        QTest::addColumn<bool>("warning");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("details");

        QTest::newRow("before the first fetch")
            << Sources{true, QStringLiteral("Orvel财经 · 正在连接…"), {}, {}, {}, {}, {}, {}} << true
            << "Orvel财经 · 正在连接…" << "";
        QTest::newRow("healthy") << Sources{false, connected, {}, {}, {}, {}, QDateTime::currentDateTime(), {}} << false
                                 << connected << "";
        // The flag passed in is false, so the warning must come from the catalog failure alone.
        QTest::newRow("catalog failing alone")
            << Sources{false, connected, {}, catalogFailed, {"港股目录：超时", "美股目录：404"}, {}, {}, {}} << true
            << connected + " · " + catalogFailed << "港股目录：超时\n美股目录：404";
        QTest::newRow("directory failing alone")
            << Sources{false, connected, {}, {}, {}, {"主力目录校验失败"}, {}, {}} << true
            << connected + " · 主力目录更新失败 · 自动重试" << "主力目录校验失败";
        QTest::newRow("settings failing alone")
            << Sources{false, connected, {}, {}, {}, {}, {}, QStringLiteral("没有写入权限")} << true
            << connected + " · 设置无法保存：没有写入权限" << "设置无法保存：没有写入权限";
        // Empty entries must not leave blank lines in the details; the remaining ones keep the
        // order quotes, catalog, directory.
        QTest::newRow("all three, empty texts left out")
            << Sources{true, "Orvel财经 · 行情服务异常", "连续 3 次请求失败", catalogFailed, {"", "美股目录：404"},
                       {"主力目录校验失败", ""}, {}, {}}
            << true << "Orvel财经 · 行情服务异常 · " + catalogFailed + " · 主力目录更新失败 · 自动重试"
            << "连续 3 次请求失败\n美股目录：404\n主力目录校验失败";
    }

    void sumsUpTheThreeSources()
    {
        QFETCH(Sources, sources);
        QFETCH(bool, warning);
        QFETCH(QString, message);
        QFETCH(QString, details);
        const auto status = MarketFooterStatus::of(sources);
        QCOMPARE(status.warning, warning);
        QCOMPARE(status.message, message);
        QCOMPARE(status.details, details);
        QCOMPARE(status.dotColour(), warning ? Palette::orange() : Palette::accent());
        QCOMPARE(status.textColour(), warning ? Palette::orange() : Palette::muted());
    }

    void theFetchTimeIsLocalAndShownOnlyAfterAFetch()
    {
        // Default sources hold no valid time, so there is no text rather than a placeholder.
        QCOMPARE(MarketFooterStatus::of({}).fetched, std::nullopt);
        const QDateTime fetched(QDate(2026, 3, 2), QTime(9, 5, 7));
        // The local time 09:05:07 goes in as UTC and must come out as local again, so the expected
        // text holds in any time zone.
        QCOMPARE(MarketFooterStatus::of(Sources{false, connected, {}, {}, {}, {}, fetched.toUTC(), {}}).fetched,
                 std::optional<QString>("获取于 09:05:07"));
    }
};

QTEST_GUILESS_MAIN(TestMarketFooterStatus)
#include "tst_marketfooterstatus.moc"
