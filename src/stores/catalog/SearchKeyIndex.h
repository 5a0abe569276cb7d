#pragma once

#include "market/instruments/CatalogEntry.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace CatalogSearch {

// The search keys of a list of rows laid end to end in UTF-8, one line per row, so that a
// query scans them once per token instead of looking up and searching each row's key. UTF-8
// keeps substrings: a token is in a key exactly when its bytes are in the key's bytes.
class SearchKeyIndex
{
public:
    SearchKeyIndex() = default;
    // `keys` by symbol; rows without one are listed as unkeyed.
    SearchKeyIndex(const QList<CatalogEntry> &rows, const QHash<QString, QString> &keys);

    // The rows (indices into the list given) whose key holds every token, in list order.
    std::vector<qsizetype> rowsHoldingAll(const QStringList &tokens) const;
    // The rows that had no key.
    const std::vector<qsizetype> &unkeyed() const { return m_unkeyed; }

private:
    QByteArray m_text;
    // Where each keyed row's line starts, and which row it is.
    std::vector<qsizetype> m_starts;
    std::vector<qsizetype> m_rows;
    std::vector<qsizetype> m_unkeyed;
};

} // namespace CatalogSearch
