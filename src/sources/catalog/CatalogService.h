#pragma once

#include "market/instruments/CatalogEntry.h"
#include "market/instruments/CatalogJob.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The catalog's fixed directory tables and the row format of its directory lists. The overseas
// futures table is in market/instruments/OverseasFutures.h.
namespace CatalogService {

// The 14 market labels in the order lists by market follow, "海外期货" first.
const QStringList &markets();

// Node "etf_hq_fund", market "ETF".
const CatalogJob &etfJob();

// The A-share, Beijing and index directories: "sh_a", "sz_a", "hs_bjs", "hs_s".
const QList<CatalogJob> &stockJobs();

// The rows of one directory list: a JSON array of objects, of which "symbol" and "name" are
// read. A stock job's symbol is the code in lower case, a futures job's "nf_" + the code in
// upper case; rows whose symbol is not already in stored form, or whose name is empty or no
// text, are skipped. Duplicates stay. JsonDecodeError for invalid JSON, MarketError
// "目录返回格式异常" unless the root is an array of objects.
QList<CatalogEntry> rows(const QByteArray &data, const CatalogJob &job);

// The rows of an ETF list file in that format; empty when it is missing, unreadable or broken.
QList<CatalogEntry> readETFs(const QString &path);

// The application's resource "ETFs.json", read once on first use.
const QList<CatalogEntry> &bundledETFs();

} // namespace CatalogService
