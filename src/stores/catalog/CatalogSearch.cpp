/*
 * Answers a catalog query in one of two ways: a query with tokens is matched against search keys
 * and the hits are ranked, while a blank one filters the rows by market, kind and favourites. Both
 * the query and the codes it is compared with go through the same normal form, so plain string
 * tests suffice. A given index must be built from the same entries in the same order, because it
 * answers with row positions.
 */
#include "stores/catalog/CatalogSearch.h"

#include <algorithm>

namespace CatalogSearch {

QString normalized(QStringView text)
{
    return text.toString().normalized(QString::NormalizationForm_KC).toLower().trimmed();
}

QStringList tokens(QStringView query)
{
    // simplified() turns tabs and runs of white space into single spaces, so splitting at a space
    // is enough: "rb \t 05" gives "rb" and "05".
    return normalized(query).simplified().split(u' ', Qt::SkipEmptyParts);
}

bool containsAll(const QString &text, const QStringList &tokens)
{
    // With no tokens this is true for any text. The test is case-sensitive, so the text must
    // already be lower case.
    return std::all_of(tokens.cbegin(), tokens.cend(), [&](const QString &token) { return text.contains(token); });
}

namespace {

QList<CatalogEntry> ranked(const QList<CatalogEntry> &entries, const QHash<QString, QString> &keys,
                           const QStringList &tokens, const SearchKeyIndex *index)
{
    // Sort fields are worked out once per hit, not in each comparison. Rows stay pointers into
    // `entries` until the sorted result is copied out.
    struct Hit
    {
        const CatalogEntry *entry;
        bool domesticFuture;
        int rank;
        bool future;
        bool wanted;
    };

    // Joining lets a code typed with a gap still rank as a whole: "rb 05" is compared as "rb05".
    const QString joined = tokens.join(QString());
    const auto wanted = Instrument::normalized(joined);
    QList<Hit> hits;
    const auto addHit = [&](const CatalogEntry &entry) {
        const QString &symbol = entry.instrument.symbol;
        hits.append(Hit{&entry, symbol.startsWith(u"nf_"), rank(entry, joined), entry.instrument.future(),
                        wanted && symbol == *wanted});
    };
    const auto foundWithoutKey = [&](const CatalogEntry &entry) { return containsAll(searchKey(entry), tokens); };
    if (index) {
        for (const qsizetype row : index->rowsHoldingAll(tokens))
            addHit(entries[row]);
        // Rows the index holds no key for would be missing from its answer, so their keys are
        // computed here.
        for (const qsizetype row : index->unkeyed())
            if (foundWithoutKey(entries[row]))
                addHit(entries[row]);
    } else {
        for (const CatalogEntry &entry : entries) {
            const auto stored = keys.constFind(entry.instrument.symbol);
            if (stored != keys.cend() ? containsAll(*stored, tokens) : foundWithoutKey(entry))
                addHit(entry);
        }
    }
    // The symbol comes last as a tie-break, so the order does not depend on whether hits came from
    // the index or the scan.
    std::stable_sort(hits.begin(), hits.end(), [](const Hit &a, const Hit &b) {
        if (a.domesticFuture != b.domesticFuture)
            return a.domesticFuture;
        if (a.rank != b.rank)
            return a.rank < b.rank;
        if (a.future != b.future)
            return a.future;
        if (a.wanted != b.wanted)
            return a.wanted;
        return a.entry->instrument.symbol < b.entry->instrument.symbol;
    });

    QList<CatalogEntry> result;
    result.reserve(hits.size());
    for (const Hit &hit : hits)
        result.append(*hit.entry);
    return result;
}

bool passesFilters(const CatalogEntry &entry, const QString &market, const QString &kind, bool onlyFavorites,
                   const QSet<QString> &favorites)
{
    if (market != u"全部市场" && !entry.matchesMarket(market))
        return false;
    if (kind != u"全部类型" && entry.kind != kind)
        return false;
    return !onlyFavorites || favorites.contains(entry.instrument.symbol);
}

} // namespace

bool matches(const Instrument &instrument, QStringView query)
{
    const QStringList pieces = tokens(query);
    if (pieces.isEmpty())
        return true;
    // The space keeps a token from matching across the end of the symbol and the start of the
    // name. The search key is built only if this cheaper test fails.
    if (containsAll((instrument.symbol + u' ' + instrument.name).toLower(), pieces))
        return true;
    return containsAll(searchKey(CatalogEntry{instrument, QString(), QString(), std::nullopt}), pieces);
}

int rank(const CatalogEntry &entry, QStringView joinedQuery)
{
    const Instrument &instrument = entry.instrument;
    const bool future = instrument.future();
    QStringList candidates{normalized(instrument.code())};
    // Without the "_" condition, the query "n" would be a prefix of every "nf_" symbol and lift
    // all those rows to rank 1.
    if (!future || joinedQuery.contains(u'_'))
        candidates.append(normalized(instrument.symbol));
    // For "sh600000" this adds "600000", so "6000" ranks 1 as a prefix; the full symbol alone
    // would give 3.
    if (!future
        && (instrument.symbol.startsWith(u"sh") || instrument.symbol.startsWith(u"sz")
            || instrument.symbol.startsWith(u"bj")))
        candidates.append(instrument.symbol.sliced(2));

    const auto any = [&](auto test) { return std::any_of(candidates.cbegin(), candidates.cend(), test); };
    // Strictest test first: an equal code is also a prefix of itself and contained in itself, so
    // another order would hide the better rank.
    if (any([&](const QString &c) { return c == joinedQuery; }))
        return 0;
    if (any([&](const QString &c) { return c.startsWith(joinedQuery); }))
        return 1;
    if (deliveryCodeAliases(entry).contains(joinedQuery))
        return 2;
    if (any([&](const QString &c) { return c.contains(joinedQuery); }))
        return 3;
    return 4;
}

QList<CatalogEntry> results(const QList<CatalogEntry> &entries, const QHash<QString, QString> &keys,
                            QStringView query, const QString &market, const QString &kind, bool onlyFavorites,
                            const QSet<QString> &favorites, const SearchKeyIndex *index)
{
    const QStringList pieces = tokens(query);
    // A query of white space alone yields no pieces and takes the filter path below, which reads
    // neither keys nor index.
    if (!pieces.isEmpty())
        return ranked(entries, keys, pieces, index);
    QList<CatalogEntry> kept;
    for (const CatalogEntry &entry : entries)
        if (passesFilters(entry, market, kind, onlyFavorites, favorites))
            kept.append(entry);
    return kept;
}

} // namespace CatalogSearch
