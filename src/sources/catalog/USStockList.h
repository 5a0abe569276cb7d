#pragma once

#include "market/instruments/CatalogEntry.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The US stock list: JSON {"count", "data": [{"symbol", "name"?, "cname"?}, …]}.
namespace USStocks {

struct Page
{
    // The list's own total.
    qint64 count = 0;
    // Rows "美股" / "股票": named by the Chinese name, else the English one.
    QList<CatalogEntry> entries;
    // Row objects read, the skipped ones included.
    qint64 size = 0;
};

// Rows without a text symbol, with a symbol that is no ticker, or naming a US index are
// skipped. JsonDecodeError for invalid JSON; MarketError "美股目录格式异常" unless the root is
// an object with a whole "count" (number or text) from 1 to 99999 and a non-empty "data"
// array of objects.
Page page(const QByteArray &data);

// The rows of a list file; empty when it is missing, unreadable or fails `page`.
QList<CatalogEntry> readEntries(const QString &path);

// The rows of the application's resource "USStocks.json", read once on first use.
const QList<CatalogEntry> &bundledEntries();

} // namespace USStocks
