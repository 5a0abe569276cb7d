/*
 * Turns snapshot bytes into checked catalog groups and lays a cache's groups over them. Decoding
 * settles the shape first and the rules on values second, so a caller gets a complete snapshot or
 * an exception. The built-in resource takes the same path once, with failure turned into an empty
 * optional. Merging works on a copy and lets the two dates decide which side wins a shared symbol.
 */
#include "sources/catalog/BundledCatalog.h"

#include "market/instruments/Instrument.h"
#include "market/quotes/MarketError.h"
#include "platform/InternetDateTime.h"
#include "platform/JsonFields.h"
#include "sources/catalog/NodeLists.h"

#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSet>
#include <algorithm>

namespace {

void checkNode(const QList<CatalogEntry> &entries)
{
    const MarketError rejected(QStringLiteral("内置品种目录校验失败"));
    if (entries.isEmpty())
        throw rejected;
    QSet<QString> symbols;
    symbols.reserve(entries.size());
    for (const CatalogEntry &entry : entries) {
        const QString &symbol = entry.instrument.symbol;
        // Symbols are compared with their normalized form and not converted, so a single deviating
        // one rejects the whole snapshot.
        if (Instrument::normalized(symbol) != symbol)
            throw rejected;
        symbols.insert(symbol);
    }
    // The set drops repeats: three entries with two distinct symbols give 2 against 3.
    if (symbols.size() != entries.size())
        throw rejected;
}

} // namespace

std::optional<QDateTime> BundledCatalog::generatedDate() const
{
    return InternetDateTime::parseWithFraction(generatedAt);
}

BundledCatalog BundledCatalog::decode(const QByteArray &data, const QDateTime &now)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError)
        throw JsonDecodeError(error.errorString());
    if (!document.isObject())
        throw JsonDecodeError(QStringLiteral("a catalog snapshot is not a JSON object"));
    const QJsonObject root = document.object();

    BundledCatalog catalog;
    catalog.schemaVersion = JsonFields::requireInteger(root, QStringLiteral("schemaVersion"));
    catalog.generatedAt = JsonFields::requireString(root, QStringLiteral("generatedAt"));
    catalog.groups = readNodeLists<CatalogEntry>(root, QStringLiteral("groups"));
    // Absent and null both mean no section; any other value that is not an object is an error of
    // shape.
    if (const QJsonValue section = root.value(QLatin1StringView("mainContracts")); !section.isUndefined() && !section.isNull()) {
        if (!section.isObject())
            throw JsonDecodeError(QStringLiteral("key \"mainContracts\" is not an object"), QStringLiteral("mainContracts"));
        catalog.mainContracts = SharedMainContracts::fromJson(section.toObject());
    }

    const MarketError rejected(QStringLiteral("内置品种目录校验失败"));
    // A decoded snapshot therefore has a readable date. One filled in by hand may not, which is
    // why `merging` still tests for it.
    if (catalog.schemaVersion != 1 || !catalog.generatedDate() || catalog.groups.isEmpty())
        throw rejected;
    for (const auto &entries : std::as_const(catalog.groups))
        checkNode(entries);
    // The section is checked against the groups, so they have to pass first.
    if (catalog.mainContracts)
        catalog.mainContracts->validate(catalog.groups, now);
    return catalog;
}

const std::optional<BundledCatalog> &BundledCatalog::bundled()
{
    // A failure is kept as well: once the initializer has returned none, later calls do not open
    // the file again.
    static const std::optional<BundledCatalog> snapshot = []() -> std::optional<BundledCatalog> {
        QFile file(QStringLiteral(":/BundledCatalog.json"));
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        // An exception leaving the initializer would reach the caller and leave the static unset,
        // to be tried again on the next call.
        try {
            return decode(file.readAll());
        } catch (const std::exception &) {
            return std::nullopt;
        }
    }();
    return snapshot;
}

CatalogGroups BundledCatalog::merging(const CatalogGroups &saved, const std::optional<QDateTime> &savedDate) const
{
    const auto ownDate = generatedDate();
    // Equal dates do not count as newer, and without a saved date the cache can only add.
    const bool newer = savedDate && (!ownDate || *savedDate > *ownDate);

    CatalogGroups result = groups;
    for (auto node = saved.cbegin(); node != saved.cend(); ++node) {
        // By hash, then sorted once: tens of thousands of cached rows merge on the main thread.
        QList<CatalogEntry> rows;
        // Symbol to index in `rows`; the indices hold because rows are only appended or
        // overwritten until the sort.
        QHash<QString, qsizetype> position;
        const QList<CatalogEntry> own = result.value(node.key());
        position.reserve(own.size() + node->size());
        for (const CatalogEntry &entry : own) {
            const auto found = position.constFind(entry.instrument.symbol);
            if (found == position.cend()) {
                position.insert(entry.instrument.symbol, rows.size());
                rows.append(entry);
            } else {
                rows[*found] = entry;
            }
        }
        for (const CatalogEntry &entry : *node) {
            const auto found = position.constFind(entry.instrument.symbol);
            if (found == position.cend()) {
                position.insert(entry.instrument.symbol, rows.size());
                rows.append(entry);
            } else if (newer) {
                // This also settles repeats within the cache: the later one wins only if the cache
                // is newer, otherwise the first stays.
                rows[*found] = entry;
            }
        }
        std::sort(rows.begin(), rows.end(), [](const CatalogEntry &a, const CatalogEntry &b) {
            return a.instrument.symbol < b.instrument.symbol;
        });
        // Without this test a cached node without rows could add an empty node to the result.
        if (!rows.isEmpty())
            result.insert(node.key(), rows);
    }
    return result;
}
