/*
 * Reads the main-contract section of a snapshot and checks it against the catalog it came with.
 * `validate` first looks at the section as a whole, its date, its nodes and whether it holds
 * anything, and then passes each non-empty node to `checkContracts` with the catalog rows of the
 * same node. Reading alone proves none of this, so the figures are unchecked until `validate` has
 * returned.
 */
#include "sources/catalog/SharedMainContracts.h"

#include "market/quotes/MarketError.h"
#include "market/sessions/MainContractResolver.h"
#include "platform/InternetDateTime.h"
#include "platform/JsonFields.h"
#include "sources/catalog/NodeLists.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <cmath>

namespace {

const QString incomplete = QStringLiteral("OSS 主力目录不完整");
const QString inconsistent = QStringLiteral("OSS 主力目录校验失败");

bool futuresNode(const QString &node)
{
    return node.endsWith(QLatin1StringView("_qh"));
}

void checkContracts(const QList<MainContractMatch> &contracts, const QList<CatalogEntry> &catalog)
{
    // One per thread: a QRegularExpression is reentrant, not thread-safe, and worker threads check catalog rows.
    static thread_local const QRegularExpression dayShape(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{4}-[0-9]{2}-[0-9]{2}")));
    // The map points into `catalog` instead of copying its rows, so it must not outlive that list.
    QHash<QString, const CatalogEntry *> bySymbol;
    bySymbol.reserve(catalog.size());
    for (const CatalogEntry &entry : catalog)
        bySymbol.insert(entry.instrument.symbol, &entry);

    QSet<QString> products;
    for (const MainContractMatch &contract : contracts) {
        const CatalogEntry *listed = bySymbol.value(contract.entry.instrument.symbol);
        // The whole entry is compared, not just the symbol: a contract with a known symbol but
        // another name or market is refused too.
        if (!listed || *listed != contract.entry)
            throw MarketError(inconsistent);
        const QString code = contract.entry.instrument.code();
        if (!MainContractResolver::isDeliveryCode(code))
            throw MarketError(inconsistent);
        const QString product = MainContractResolver::prefix(code);
        // The set starts empty on each call, so a product may appear once per node.
        if (products.contains(product))
            throw MarketError(inconsistent);
        products.insert(product);
        // The finite test is needed because NaN compares false with everything and would slip past
        // `<= 0`. Open interest must be positive, while a volume of 0 is allowed for a contract
        // that has not traded.
        if (!std::isfinite(contract.openInterest) || contract.openInterest <= 0)
            throw MarketError(inconsistent);
        if (!std::isfinite(contract.volume) || contract.volume < 0)
            throw MarketError(inconsistent);
        if (!dayShape.match(contract.tradingDay).hasMatch())
            throw MarketError(inconsistent);
    }
}

} // namespace

std::optional<QDateTime> SharedMainContracts::generatedDate() const
{
    return InternetDateTime::parseWithFraction(generatedAt);
}

void SharedMainContracts::validate(const CatalogGroups &catalog, const QDateTime &now) const
{
    QSet<QString> catalogNodes;
    for (auto it = catalog.keyBegin(); it != catalog.keyEnd(); ++it)
        if (futuresNode(*it))
            catalogNodes.insert(*it);

    const auto date = generatedDate();
    // Up to 300 s ahead of `now` is accepted; a past date gives a negative difference and passes.
    if (!date || now.msecsTo(*date) > 300'000)
        throw MarketError(incomplete);

    const QList<QString> sectionNodes = groups.keys();
    // Comparing sets refuses a node missing from the section as well as one the catalog does not
    // have.
    if (QSet<QString>(sectionNodes.cbegin(), sectionNodes.cend()) != catalogNodes)
        throw MarketError(incomplete);

    // Single nodes may be empty, but not all of them. A catalog without futures nodes fails here
    // too, since its section can have no groups.
    bool any = false;
    for (const auto &contracts : groups)
        any = any || !contracts.isEmpty();
    if (!any)
        throw MarketError(incomplete);

    for (auto it = groups.cbegin(); it != groups.cend(); ++it)
        if (!it->isEmpty())
            checkContracts(*it, catalog.value(it.key()));
}

SharedMainContracts SharedMainContracts::fromJson(const QJsonObject &object)
{
    return SharedMainContracts{JsonFields::requireString(object, QStringLiteral("generatedAt")),
                               readNodeLists<MainContractMatch>(object, QStringLiteral("groups"))};
}
