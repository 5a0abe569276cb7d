#pragma once

#include "../../stores/catalog/CatalogStoreFixture.h"
#include "ContractsFixture.h"
#include "stores/catalog/CatalogStore.h"

#include <memory>

inline CatalogEntry monthContract(const QString &code, const QString &market = QStringLiteral("上期所"))
{
    const QString name = code.startsWith(u"RB") ? QStringLiteral("螺纹钢") : QStringLiteral("铜");
    return CatalogEntry{Instrument{QStringLiteral("nf_") + code, name + code.sliced(code.size() - 4)}, market,
                        QStringLiteral("期货合约")};
}

// The catalog rows the tests start from, as of 2025-06-02: RB2505 has passed, RB0 is the
// continuous contract; CU is another product.
namespace Months {
const CatalogEntry rebar0{Instrument{QStringLiteral("nf_RB0"), QStringLiteral("螺纹钢连续")}, QStringLiteral("上期所"),
                          QStringLiteral("主力连续")};
const CatalogEntry rb2505 = monthContract(QStringLiteral("RB2505"));
const CatalogEntry rb2507 = monthContract(QStringLiteral("RB2507"));
const CatalogEntry rb2510 = monthContract(QStringLiteral("RB2510"));
const CatalogEntry rb2601 = monthContract(QStringLiteral("RB2601"));
const CatalogEntry cu2508 = monthContract(QStringLiteral("CU2508"));
const QList<CatalogEntry> start{rebar0, rb2505, rb2507, rb2510, rb2601, cu2508};
const Instrument rebar = rb2510.instrument;
const Instrument rebarMain{QStringLiteral("nf_RB0"), QStringLiteral("螺纹钢连续")};
const Instrument crude{QStringLiteral("nf_SC0"), QStringLiteral("原油连续")};
} // namespace Months

// A market store on fake neighbours and a catalog store holding `rows` whose shared refreshes
// the test answers; the day is 2025-06-02.
struct ProductComparisonFixture
{
    explicit ProductComparisonFixture(const QList<CatalogEntry> &rows = Months::start)
    {
        CatalogStoreOptions options;
        options.bundled = CatalogTesting::snapshot(version(), {{QStringLiteral("RB_qh"), rows}});
        options.remoteLoader = remote.function();
        options.sleep = sleeps.function();
        catalog = std::make_unique<CatalogStore>(*f.market->preferences, client, std::move(options));
    }

    ~ProductComparisonFixture()
    {
        catalog.reset();
        CatalogTesting::spin();
    }

    MarketStore &store() { return f.store(); }
    static QString today() { return QStringLiteral("2025-06-02"); }

    // Answers the pending shared refresh with a newer catalog of `rows`.
    void publish(const QList<CatalogEntry> &rows)
    {
        remote.answer(CatalogTesting::snapshot(version(), {{QStringLiteral("RB_qh"), rows}}));
    }

    // Each catalog is a minute newer than the one before.
    QDateTime version() { return CatalogTesting::utc(QStringLiteral("2025-06-01T00:00:00.000Z")).addSecs(60 * versions++); }

    ContractsFixture f;
    CatalogTesting::ManualRemote remote;
    CatalogTesting::ManualSleeps sleeps;
    SharedCatalogClient client{*f.market->preferences, QString(), QString(), std::nullopt};
    std::unique_ptr<CatalogStore> catalog;
    int versions = 0;
};
