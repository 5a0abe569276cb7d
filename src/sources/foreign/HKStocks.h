#pragma once

#include "market/instruments/CatalogEntry.h"
#include "market/instruments/Instrument.h"
#include "market/series/Candle.h"
#include "market/series/IntradaySeries.h"
#include "market/series/Period.h"
#include "platform/Cancellation.h"

#include <QByteArray>
#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

// The bundled Hong Kong stock list and the Hong Kong chart feeds.
namespace HKStocks {

// ---- stock list ------------------------------------------------------------------

// Catalog rows ("港股", "股票") of a JSON array of {"symbol", "name", "engname"?}; objects
// whose symbol does not normalise or whose name is no text or empty are skipped. JsonDecodeError for
// invalid JSON, MarketError "港股目录格式异常" when the root is no array of objects.
QList<CatalogEntry> entries(const QByteArray &data);

// The rows of a stock list file; empty when it is missing, unreadable or broken.
QList<CatalogEntry> readEntries(const QString &path);

// The rows of the application's resource "HKStocks.json", read once on first use.
const QList<CatalogEntry> &bundledEntries();

// ---- daily candles ---------------------------------------------------------------

// Daily bars oldest first, from the finance host's compact daily script. Week periods
// get the same daily bars (the caller folds them); minute periods fail before any request
// with MarketError "Orvel港股暂不提供分钟 K 线，请选择分时、日 K 或周 K".
QCoro::Task<QList<Candle>> candles(Instrument instrument, Period period, CancelToken token);

// The daily script's quoted text through the history decoder. MarketError "港股日 K 暂不可用"
// without two double quotes; the failures of `dailyCandles` otherwise.
QList<Candle> parseCandles(const QString &script);

// Decoded rows as candles sorted by day (rows of one day all kept); rows with missing or
// implausible prices are skipped. MarketError "暂无有效港股日 K" when none is left.
QList<Candle> dailyCandles(const QList<QJsonObject> &rows);

// ---- today's minutes -------------------------------------------------------------

// Today's minute line, stamped with the quote day read before and after the download.
// MarketError "港股交易日切换中，正在重试" when a quote is missing, has no day, or its day
// changed meanwhile; the failures of the quote reads, the request and `parseIntraday` pass.
QCoro::Task<IntradaySeries> intraday(Instrument instrument, CancelToken token);

// The minute-line answer as one series of `day`; the later row of one minute replaces the
// earlier (keeping its own id). MarketError "港股分时暂不可用" without a bracketed array of
// objects, "暂无有效港股分时" when no row is valid; JsonDecodeError for invalid JSON.
IntradaySeries parseIntraday(const QString &text, const QString &day);

} // namespace HKStocks
