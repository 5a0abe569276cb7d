#pragma once

#include "market/instruments/CatalogEntry.h"

#include <QList>
#include <QMap>
#include <QString>

// The catalog by node ("sh_a", "us_stocks", "RB_qh" …), each list in its document order.
using CatalogGroups = QMap<QString, QList<CatalogEntry>>;
