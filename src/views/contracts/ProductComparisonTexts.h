#pragma once

#include "market/instruments/Instrument.h"
#include "market/quotes/ChangeBasis.h"
#include "market/quotes/Quote.h"

#include <QString>
#include <optional>

// The texts of the month-contract window and of its quote table that depend on what they
// describe.
namespace ProductComparisonTexts {

// "RB · 全部合约"; "同品种对比" without a prefix.
QString title(const QString &prefix);
// "12 个合约".
QString count(qsizetype rows);
// "对比基准：" with the product's name and code, "—" for each without a product.
QString basis(const std::optional<Instrument> &product);
// The empty content's line: no product, the product refresh running, or nothing listed.
QString emptyText(bool hasProduct, bool loadingProduct);
// The footer's status while loading, after a failure, or else.
QString status(bool loadingProduct, bool failed);
// "涨跌幅较昨收 · 以行情时间为准".
QString changeNote(ChangeBasis basis);

// The price cell's tooltip: the quote's time, "等待行情" without a quote, and a failed
// symbol's last quote.
QString priceToolTip(const std::optional<Quote> &quote, bool failed);
// The volume and the open interest, "—" for each without a figure.
QString volume(const std::optional<Quote> &quote);
QString interest(const std::optional<Quote> &quote);
QString activityToolTip();
// The row's last price less the source's, signed with two decimals; "—" unless both have a
// price above zero.
QString spread(const std::optional<Quote> &row, const std::optional<Quote> &source);

} // namespace ProductComparisonTexts
