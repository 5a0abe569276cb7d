#pragma once

#include "market/instruments/CatalogEntry.h"
#include "market/instruments/Instrument.h"
#include "stores/catalog/SearchKey.h"
#include "stores/catalog/SearchKeyIndex.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

// Searching and filtering catalog rows. Stateless.
namespace CatalogSearch {

// Full-width forms folded to ASCII, lower case, trimmed: "　ＲＢ０５　" gives "rb05".
QString normalized(QStringView text);

// The query's pieces between white space, in normal form; none for a blank query.
QStringList tokens(QStringView query);

// Whether every token is in the text.
bool containsAll(const QString &text, const QStringList &tokens);

// Whether every token of the query is in the instrument's symbol and name, else in its
// search key. A blank query matches everything.
bool matches(const Instrument &instrument, QStringView query);

// How well the joined query tokens name the row, 0 best to 4: equal to its display code,
// symbol (a futures symbol only when the query has "_") or bare A-share code; a prefix of
// one; one of its month codes; inside one; else 4.
int rank(const CatalogEntry &entry, QStringView joinedQuery);

// With a non-blank query: the rows whose key (from `keys`, else computed) holds
// every token, domestic futures first, then by rank, futures before the rest, the symbol the
// query spells before others, then by symbol; market, kind and favourites are ignored. With a
// blank query: the rows of `market` ("全部市场" any, "海外股票" Hong Kong and US stocks), of
// `kind` ("全部类型" any) and, when `onlyFavorites`, in `favorites`, in input order. An `index`
// made of these entries and keys answers the same, faster.
QList<CatalogEntry> results(const QList<CatalogEntry> &entries, const QHash<QString, QString> &keys,
                            QStringView query, const QString &market, const QString &kind, bool onlyFavorites,
                            const QSet<QString> &favorites, const SearchKeyIndex *index = nullptr);

} // namespace CatalogSearch
