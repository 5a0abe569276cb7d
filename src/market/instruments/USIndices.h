#pragma once

#include "market/instruments/CatalogEntry.h"

#include <QList>
#include <QString>

// The three US indices the terminal knows.
namespace USIndices {

struct Product
{
    QString symbol;
    QString name;
    // Search words separated by single blanks.
    QString aliases;
};

const QList<Product> &products();

// One catalog row per product, in table order: market "海外指数", kind "指数".
QList<CatalogEntry> entries();

// A Shanghai stamp "yyyy-MM-dd HH:mm:ss" as the New York chart stamp: times after the
// 16:00 close are held at 16:00:00 of the same New York date. Unreadable text passes unchanged.
QString chartStamp(const QString &stamp);

} // namespace USIndices
