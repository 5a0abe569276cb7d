/*
 * Downloads a factor file and turns it into an adjustment table. The address is built from the
 * instrument and mode, the request is awaited, and the text goes to the parser for that market.
 * Address and parser are chosen by the same market tests in the same order; change them together,
 * or a file would reach a parser meant for another format.
 */
#include "sources/adjustment/StockAdjustmentSource.h"

#include "sources/gate/OrvelHosts.h"
#include "sources/gate/OrvelRequest.h"

namespace StockAdjustmentSource {

namespace {

// The factor file of the market; the market tests run Hong Kong, US, other.
QString address(const Instrument &instrument, StockAdjustmentMode mode)
{
    const QString kind = mode == StockAdjustmentMode::backward ? QStringLiteral("hfq") : QStringLiteral("qfq");
    const QString base = OrvelHosts::finance();
    if (instrument.hkStock()) {
        const QString code = instrument.hkCode();
        Orvel::requireAddressSafe(code);
        return base + QStringLiteral("/stock/hkstock/") + code + u'/' + kind + QStringLiteral(".js");
    }
    if (instrument.usStock()) {
        // The US service has one file, forward only; backward is derived from it.
        const QString code = instrument.code();
        Orvel::requireAddressSafe(code);
        return base + QStringLiteral("/us_stock/company/reinstatement/") + code + QStringLiteral("_qfq.js");
    }
    Orvel::requireAddressSafe(instrument.symbol);
    return base + QStringLiteral("/realstock/company/") + instrument.symbol + u'/' + kind + QStringLiteral(".js");
}

StockAdjustment read(const Instrument &instrument, QStringView text, StockAdjustmentMode mode)
{
    if (instrument.hkStock())
        return StockAdjustment::parseHK(text, mode);
    if (instrument.usStock()) {
        // Parsed as forward whatever mode was asked for, because that is what the file holds.
        const StockAdjustment forward = StockAdjustment::parse(text, true, StockAdjustmentMode::forward);
        return mode == StockAdjustmentMode::backward ? forward.backwardFromForward() : forward;
    }
    return StockAdjustment::parse(text, false, mode);
}

} // namespace

QCoro::Task<StockAdjustment> load(Instrument instrument, StockAdjustmentMode mode, CancelToken token)
{
    // Returns before an address is built, so the instrument's code is not checked in this mode.
    if (mode == StockAdjustmentMode::none)
        co_return StockAdjustment{};
    const QByteArray body = co_await Orvel::request(address(instrument, mode), token);
    // The token may have fired during the await; a cancelled caller then gets the cancellation
    // instead of a table.
    token.throwIfCancelled();
    co_return read(instrument, Orvel::text(body), mode);
}

} // namespace StockAdjustmentSource
