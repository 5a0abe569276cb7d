/*
 * Picks the previous-day figures for a quote's session and the price its change is measured
 * against. resolve() tags its result with the session key, and price() uses that result only while
 * the key equals the quote's own, so figures kept from an earlier session are not applied to a
 * newer quote.
 */
#include "market/quotes/ChangeReference.h"

#include <QRegularExpression>

#include <cmath>

namespace {

QString dateOf(const Quote &quote) { return quote.stamp.left(10); }

bool isNight(const Quote &quote)
{
    if (!quote.symbol.startsWith(u"nf_"))
        return false;
    static const QRegularExpression integer(QRegularExpression::anchoredPattern(QStringLiteral("[+-]?[0-9]+")));
    // An hour that does not read counts as midday.
    const QString hourText = quote.stamp.mid(11, 2);
    const int hour = integer.match(hourText).hasMatch() ? hourText.toInt() : 12;
    return hour >= 20;
}

} // namespace

QString ChangeReference::sessionFor(const Quote &quote)
{
    return isNight(quote) ? dateOf(quote) + QStringLiteral(" 夜盘") : dateOf(quote);
}

ChangeReference ChangeReference::resolve(const QList<DailyReference> &references, const Quote &quote)
{
    const QString date = dateOf(quote);
    const bool night = isNight(quote);
    const DailyReference *candidate = nullptr;
    // Fixed-width dates order as text, so the list may come in any order. With 2024-05-09 and
    // 2024-05-10 listed, a domestic futures quote of 05-10 takes 05-09 at 10:00 but 05-10 at
    // 21:00.
    for (const DailyReference &reference : references) {
        if (night) {
            if (reference.day == date) {
                candidate = &reference;
                break;
            }
        } else if (reference.day < date && (!candidate || reference.day > candidate->day)) {
            candidate = &reference;
        }
    }
    if (!candidate)
        return ChangeReference{sessionFor(quote), std::nullopt, std::nullopt};
    return ChangeReference{sessionFor(quote), candidate->close, candidate->settlement};
}

std::optional<double> ChangeReference::price(const Quote &quote, ChangeBasis basis,
                                             const std::optional<ChangeReference> &reference)
{
    const bool domestic = quote.symbol.startsWith(u"nf_");
    const bool futures = domestic || quote.symbol.startsWith(u"hf_");
    std::optional<double> candidate;
    // Non-futures and domestic settlement use the quote's own previous price, so they work without
    // a reference; the remaining futures cases give none without a matching one.
    if (!futures || (domestic && basis == ChangeBasis::settlement))
        candidate = quote.previous;
    else if (reference && reference->session == sessionFor(quote))
        candidate = basis == ChangeBasis::close ? reference->close : reference->settlement;
    if (candidate && std::isfinite(*candidate) && *candidate > 0)
        return candidate;
    return std::nullopt;
}
