#pragma once

#include "market/instruments/CatalogEntry.h"
#include "market/instruments/CatalogJob.h"
#include "market/instruments/Instrument.h"
#include "platform/Cancellation.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

// Which futures product an instrument belongs to, and where its month contracts are listed.
namespace ProductContracts {

// The product letters of a domestic futures contract ("nf_" with a delivery code or a
// continuous code such as SC0); none for anything else, lower-case codes included.
std::optional<QString> prefix(const Instrument &instrument);

// The month contracts of the source's product whose delivery month is not before the month
// of `asOfDay` ("yyyy-MM-dd"), in delivery order, then by symbol; of two rows with one symbol
// the later wins. A delivery-code source always gets a row: its own, else one built with the
// market of the product's first row ("国内期货" without one) and the kind "月份合约". Empty
// without a product or for an unreadable day.
QList<CatalogEntry> entries(const Instrument &source, const QList<CatalogEntry> &rows, QStringView asOfDay);

struct Directory
{
    CatalogJob job;
    QList<CatalogEntry> rows;
};

using Fetch = std::function<QCoro::Task<QList<CatalogEntry>>(CatalogJob, CancelToken)>;

// The first futures job (the preferred node first, then in the given order) whose rows list
// the instrument's product, with those rows. A failing job is skipped; cancellation passes.
// MarketError "该品种不支持月份合约目录" without a product prefix, "未能获取 <prefix> 月份合约目录"
// when no job lists the product.
QCoro::Task<Directory> load(Instrument instrument, QList<CatalogJob> jobs, std::optional<QString> preferredNode,
                            Fetch fetch, CancelToken token);

} // namespace ProductContracts
