#pragma once

#include "market/instruments/CatalogEntry.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// The overseas futures products the catalog lists, and the words users search them by.
namespace CatalogService {

struct OverseasProduct
{
    // As written in the symbol after "hf_" (CL of hf_CL).
    QString code;
    QString name;
    // Search words separated by single blanks.
    QString aliases;
};

// The 29 products in their fixed order.
const QList<OverseasProduct> &overseasProducts();

// One row per product in table order: symbol "hf_" + code, market and kind "海外期货".
const QList<CatalogEntry> &overseasEntries();

// For each alias word of an overseas product or US index symbol (matched exactly, case
// included): the word, its Latin letters without blanks and their initials (美豆 gives 美豆,
// meidou, md). Empty for any other symbol.
QStringList overseasAliases(QStringView symbol);

} // namespace CatalogService
