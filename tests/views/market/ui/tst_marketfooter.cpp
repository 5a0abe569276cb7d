/*
 * Checks the market footer's status line, coloured dot and labels over real stores. Connection
 * state, catalog errors, main-contract errors and settings that cannot be saved all meet in one
 * status line, whose details go to its tooltip; the dot is orange while connecting or when
 * something is wrong, and takes the accent colour once connected. One test also runs whole
 * refreshes against a fake quote service to see how a partly answered request is reported. The
 * stores are built before the footer, which refers to them, and catalog stores are destroyed
 * before the event loop is run a last time.
 */
#include "../../../stores/market/MarketStoreFixture.h"
#include "Awaited.h"
#include "Pixels.h"
#include "QuoteServiceFixture.h"
#include "TestSigningKey.h"
#include "WithoutWriteAccess.h"
#include "market/quotes/MarketError.h"
#include "market/theme/Palette.h"
#include "sources/catalog/SharedCatalogClient.h"
#include "stores/catalog/CatalogStore.h"
#include "stores/contracts/MainContractsStore.h"
#include "views/market/ui/MarketFooter.h"
#include "views/theme/LiteralText.h"
#include "views/theme/TerminalPalette.h"

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

// An A-share quote line as the quote list sends it.
QByteArray aShareLine(const QString &symbol)
{
    // Six fields, padded with zeros to 30, then the date, the time and a last field make 33. The
    // padding keeps the date at index 30 and the time at index 31.
    QStringList fields{symbol, "10.00", "9.90", "10.10", "10.20", "9.80"};
    while (fields.size() < 30)
        fields << "0";
    fields << "2026-03-02" << "14:30:05" << "00";
    return QStringLiteral("var hq_str_%1=\"%2\";\n").arg(symbol, fields.join(u',')).toUtf8();
}

// A shared catalog whose service never answers.
QCoro::Task<QByteArray> unreachable(QUrl, CancelToken)
{
    // The co_return below is never reached, but it makes this function a coroutine. Without it the
    // exception would leave the call itself instead of being held in the task and raised where the
    // task is awaited.
    throw MarketError(QStringLiteral("无法连接服务器"));
    co_return {};
}

// A footer over real stores: no quote fetched yet, a catalog without a service address (or,
// with `catalogFails`, one whose service never answers) and the main-contract directory read
// from `directoryCache` when given.
struct Shown
{
    // The client is built in the initialiser list because it has no later assignment; it needs the
    // preferences of f, which is declared before it.
    explicit Shown(const QByteArray &directoryCache = {}, bool catalogFails = false)
        : client(*f.preferences, catalogFails ? QStringLiteral("https://catalog.invalid/updates/catalog/") : QString(),
                 catalogFails ? TestSigningKey().publicKeyBase64() : QString(), std::nullopt, unreachable)
    {
        // Has to be in the preferences before the contracts store is built, since the tests expect
        // a cached failure to show without any refresh.
        if (!directoryCache.isEmpty())
            f.preferences->set(QStringLiteral("mainContracts.v3"), directoryCache);
        contracts = std::make_unique<MainContractsStore>(*f.preferences);
        CatalogStoreOptions options;
        options.bundled = std::nullopt;
        catalog = std::make_unique<CatalogStore>(*f.preferences, client, options);
        footer = std::make_unique<MarketFooter>(f.store, *catalog, *contracts, *f.preferences);
        footer->setPalette(terminalPalette());
        footer->resize(900, 24);
        footer->show();
    }

    // The catalog's retry wait ends on the event loop once the store is gone.
    ~Shown()
    {
        // The footer goes first because it refers to the catalog. The client and the preferences
        // are members, so they are still alive while the events are processed and are destroyed
        // after this body.
        footer.reset();
        catalog.reset();
        for (int round = 0; round < 20; ++round)
            QCoreApplication::processEvents();
    }

    // Finds the status line by its accessible name, taking the first child of the footer that has
    // one. Returns null when no child does.
    QWidget *statusLine() const
    {
        for (auto *child : footer->findChildren<QWidget *>())
            if (!child->accessibleName().isEmpty())
                return child;
        return nullptr;
    }

    // Samples one pixel, 14 across and 12 down, which is halfway down the footer's height of 24.
    // The callers compare it with a tolerance.
    QColor dot() const { return snapshot(*footer).pixelColor(12 + 2, 12); }

    // Besides the status line.
    QStringList shownLabels() const
    {
        // Hidden labels are left out, so a missing fetch time shows up as a shorter list. A label
        // counts as visible only while the footer itself is shown.
        QStringList texts;
        for (const auto *label : footer->findChildren<QLabel *>())
            if (label->isVisible() && label != statusLine())
                texts << label->text();
        return texts;
    }

    MarketStoreFixture f;
    SharedCatalogClient client;
    std::unique_ptr<MainContractsStore> contracts;
    std::unique_ptr<CatalogStore> catalog;
    std::unique_ptr<MarketFooter> footer;
};

} // namespace

class TestMarketFooter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setPalette(terminalPalette()); }

    void connectsThenShowsTheFetchTime()
    {
        Shown s;
        QVERIFY(QTest::qWaitForWindowExposed(s.footer.get()));
        QCOMPARE(s.statusLine()->accessibleName(), QStringLiteral("Orvel财经 · 正在连接…"));
        QVERIFY(near(s.dot(), Palette::orange(), 40));
        QCOMPARE(s.shownLabels(), QStringList{"报价可能延迟 · 以行情时间为准"});

        // A fixed time, so that the label's text can be compared exactly.
        const QDateTime fetched(QDate(2026, 3, 2), QTime(14, 30, 5));
        s.f.store.setLastFetch(fetched);
        QCOMPARE(s.statusLine()->accessibleName(), QStringLiteral("Orvel财经 · 已连接"));
        QVERIFY(s.statusLine()->toolTip().isEmpty());
        QVERIFY(near(s.dot(), Palette::accent(), 40));
        QCOMPARE(s.shownLabels(), (QStringList{"报价可能延迟 · 以行情时间为准", "获取于 14:30:05"}));

        // A failed fetch forgets the time again.
        s.f.store.setLastFetch(std::nullopt);
        QCOMPARE(s.shownLabels(), QStringList{"报价可能延迟 · 以行情时间为准"});
    }

    void listsTheFailuresOfTheConnectionAndTheCatalog()
    {
        Shown s({}, true);
        s.f.store.setLastFetch(QDateTime::currentDateTime());
        s.f.store.setConnectionHealth({QStringLiteral("行情服务异常"), QStringLiteral("连续 3 次请求失败")});
        // The refresh has to finish before the checks, because it is what fills the catalog's
        // errors and its status message.
        QVERIFY(awaited(s.catalog->refresh()).value);
        QVERIFY(!s.catalog->errors().isEmpty());

        const QString message = s.statusLine()->accessibleName();
        QVERIFY2(message.startsWith(QStringLiteral("Orvel财经 · 行情服务异常 · ")), qPrintable(message));
        QVERIFY(message.endsWith(*s.catalog->statusMessage()));
        // The tooltip starts with the detail of the connection failure, followed by the catalog's
        // errors, one to a line.
        QCOMPARE(s.statusLine()->toolTip(),
                 literalToolTip((QStringList{"连续 3 次请求失败"} + s.catalog->errors()).join(u'\n')));
        QVERIFY(near(s.dot(), Palette::orange(), 40));
    }

    // A recent fetch makes the connection itself count as good, so the orange dot and the extra
    // text can come only from the error in the cached directory.
    void showsACachedDirectoryFailureFromTheStart()
    {
        Shown s(R"({"groups":{},"errors":["主力目录校验失败"]})");
        s.f.store.setLastFetch(QDateTime::currentDateTime());
        QCOMPARE(s.statusLine()->accessibleName(), QStringLiteral("Orvel财经 · 已连接 · 主力目录更新失败 · 自动重试"));
        QCOMPARE(s.statusLine()->toolTip(), literalToolTip(QStringLiteral("主力目录校验失败")));
        QVERIFY(near(s.dot(), Palette::orange(), 40));
    }

    void aChangeThatCannotBeStoredIsShown()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("settings.sqlite");
        // Creates the settings file. The returned store is dropped at once, so the file exists and
        // is closed before it is opened again without write access.
        SettingsStore::open(path);
        showsTheNoticeOver(openWithoutWriteAccess(path));
        // The catalog's retry wait ends on the event loop once the store is gone.
        for (int round = 0; round < 20; ++round)
            QCoreApplication::processEvents();
    }

    // Codes the service does not know (delisted ones kept in the favourites) sort last and
    // fill the last slice of a refresh on their own.
    void aLastSliceOfUnknownCodesIsAPartialAnswer_data()
    {
        QTest::addColumn<bool>("othersKnown");
        QTest::addColumn<int>("lastStatus");
        QTest::addColumn<QByteArray>("lastBody"); // empty: the service's answer to unknown codes
        QTest::addColumn<QString>("message");
        const QString broken = QStringLiteral("Orvel财经 · 行情连接异常，自动重试：");
        QTest::newRow("answered without a quote")
            << true << 200 << QByteArray() << QStringLiteral("Orvel财经 · 部分品种未返回报价；等待重新获取");
        QTest::newRow("answered by a page of the service's own")
            << true << 200 << QByteArray("<html><body>系统维护</body></html>")
            << broken + QStringLiteral("未获得有效行情，请检查代码或稍后重试");
        QTest::newRow("refused") << true << 500 << QByteArray("x")
                                 << broken + QStringLiteral("Orvel行情服务暂不可用（500），自动重试");
        QTest::newRow("no code known at all")
            << false << 200 << QByteArray() << broken + QStringLiteral("Orvel行情暂不可用");
    }

    void aLastSliceOfUnknownCodesIsAPartialAnswer()
    {
        QFETCH(bool, othersKnown);
        QFETCH(int, lastStatus);
        QFETCH(QByteArray, lastBody);
        QFETCH(QString, message);
        QSet<QString> unknown;
        // A hundred codes, sz999900 to sz999999, which sort after the other codes watched here.
        for (int code = 999900; code <= 999999; ++code)
            unknown.insert(QStringLiteral("sz%1").arg(code));
        QuoteServiceFixture service({"realtimeHost"});
        service.setFallback([&](const FakeQuoteService::Request &request) {
            QByteArray body;
            bool onlyUnknown = true;
            // Dropping the first six characters of the decoded path leaves the list of codes,
            // separated by commas. Codes ending in _i get no line and do not count towards whether
            // the slice is wholly unknown.
            for (const QString &symbol : QUrl::fromPercentEncoding(request.path.toUtf8()).mid(6).split(u',')) {
                if (symbol.endsWith(QLatin1String("_i")))
                    continue;
                const bool known = othersKnown && !unknown.contains(symbol);
                onlyUnknown = onlyUnknown && !known;
                body += known ? aShareLine(symbol) : "var hq_str_" + symbol.toUtf8() + "=\"\";\n";
            }
            // Only a slice without a known code gets the special answer, so the first slice still
            // succeeds. When no code is known both slices qualify, but that row has an empty body
            // and gets the ordinary answer with empty quotes.
            if (onlyUnknown && !lastBody.isEmpty())
                return FakeQuoteService::Response{lastStatus, lastBody, {}, 0};
            return FakeQuoteService::Response{200, body, {}, 0};
        });
        Shown s;
        s.f.store.setMenuBarVisible(false);
        s.f.store.setBenchmarkSymbols({"sh000001"});
        s.f.watch(QStringList{"sh600519", "sz300750", "sh601318"} + QStringList(unknown.cbegin(), unknown.cend()));
        // 105 codes are the 103 favourites, three known and a hundred unknown, and two more that
        // the store watches besides.
        const QStringList asked = s.f.watchedSymbols();
        QCOMPARE(asked.size(), 105);
        const QSet<QString> known = QSet<QString>(asked.cbegin(), asked.cend()) - unknown;

        QVERIFY(awaited(s.f.store.refresh()).value);
        QCOMPARE(service.requests().size(), 2);
        QCOMPARE(s.statusLine()->accessibleName(), message);
        // Only an ordinary answer with some known codes counts as partial: the known quotes are
        // kept and just the unknown codes are marked failed. A foreign page or a refusal in the
        // last slice fails the whole refresh, so the quotes from the first slice are not kept
        // either, every code is marked failed and the interval doubles from 1 to 2.
        const bool partial = othersKnown && lastBody.isEmpty();
        const MarketStore::QuoteTable &quotes = s.f.store.quotes();
        QCOMPARE(QSet<QString>(quotes.keyBegin(), quotes.keyEnd()), partial ? known : QSet<QString>());
        QCOMPARE(s.f.store.failedSymbols(), partial ? unknown : QSet<QString>(asked.cbegin(), asked.cend()));
        QCOMPARE(s.f.store.refreshInterval(), partial ? 1.0 : 2.0);

        // No backoff after a partial answer: the next pass asks at once.
        if (partial) {
            QVERIFY(awaited(s.f.store.refresh()).value);
            QCOMPARE(service.requests().size(), 4);
        }
    }

private:
    // Not a slot, so QTest does not run it as a test. It owns the preferences, and its local
    // stores and footer are destroyed when it returns, before the caller processes the remaining
    // events.
    void showsTheNoticeOver(std::unique_ptr<SettingsStore> preferences)
    {
        MarketStore store(*preferences);
        // Makes the connection count as good, which leaves the failed save as the reason for the
        // orange dot.
        store.setLastFetch(QDateTime::currentDateTime());
        SharedCatalogClient client{*preferences, QString(), QString(), std::nullopt};
        MainContractsStore contracts{*preferences};
        CatalogStoreOptions options;
        options.bundled = std::nullopt;
        CatalogStore catalog(*preferences, client, options);
        MarketFooter footer(store, catalog, contracts, *preferences);
        footer.setPalette(terminalPalette());
        footer.resize(900, 24);
        footer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&footer));

        // This change triggers the write that fails. The notice is expected straight away, with no
        // pass of the event loop in between.
        store.setFavoriteOrder({"sh600000"});
        const QString notice = QStringLiteral("设置无法保存：没有写入权限");
        QWidget *line = nullptr;
        for (auto *child : footer.findChildren<QWidget *>())
            if (!child->accessibleName().isEmpty())
                line = child;
        QVERIFY(line);
        QCOMPARE(line->accessibleName(), QStringLiteral("Orvel财经 · 已连接 · ") + notice);
        QVERIFY(line->toolTip().contains(notice));
        QVERIFY(near(snapshot(footer).pixelColor(12 + 2, 12), Palette::orange(), 40));
        // The terminal goes on: the change stands in the store.
        QCOMPARE(store.favoriteOrder(), QStringList{"sh600000"});
    }
};

QTEST_MAIN(TestMarketFooter)
#include "tst_marketfooter.moc"
