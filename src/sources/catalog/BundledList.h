#pragma once

#include "market/instruments/CatalogEntry.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

// The rows of a list file shipped with the application, through `convert`; empty when the
// file is missing or unreadable, or `convert` fails with MarketError or JsonDecodeError.
QList<CatalogEntry> readBundledList(const QString &path,
                                    const std::function<QList<CatalogEntry>(const QByteArray &)> &convert);
