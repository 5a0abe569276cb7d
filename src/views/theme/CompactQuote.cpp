/*
 * Turns a quote's texts and numbers into five ways of writing one line and picks the first that
 * fits a given width. `candidates` builds them from the full texts and the two abbreviating
 * helpers, which hand back the full text when there is nothing to shorten. `choose` leaves
 * measuring to the caller's callback, so the rules here need no font or widget.
 */
#include "views/theme/CompactQuote.h"

#include "market/theme/FixedPoint.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace CompactQuote {

namespace {

QString withSign(const QString &number, double value, bool isSigned)
{
    return isSigned && !std::signbit(value) ? u'+' + number : number;
}

// printf's "%.2e": two decimals and at least two exponent digits, whatever the locale.
QString scientific(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 2);
    return QString::fromLatin1(buffer, qsizetype(result.ptr - buffer));
}

} // namespace

std::optional<QString> abbreviated(double value, bool isSigned)
{
    const double magnitude = std::abs(value);
    // NaN fails every comparison below and would end up in the 万 branch, hence its own test.
    if (std::isnan(value) || magnitude < 1e4)
        return std::nullopt;
    if (magnitude >= 1e12)
        return withSign(scientific(value), value, isSigned);
    // The unit is picked before rounding: 123 456 789 gives 1.23亿, while 99 999 999 still counts
    // in 万.
    if (magnitude >= 1e8)
        return withSign(fixedPoint(value / 1e8, 2), value, isSigned) + u'亿';
    return withSign(fixedPoint(value / 1e4, 2), value, isSigned) + u'万';
}

QString abbreviatedChange(const Texts &texts)
{
    // Infinity would get through `abbreviated` as scientific text, so it is stopped here and the
    // full text shown.
    if (texts.change && std::isfinite(*texts.change))
        if (const auto text = abbreviated(*texts.change, true))
            return *text + u'%';
    return texts.changeText;
}

QString compactPrice(const Texts &texts)
{
    if (texts.value && std::isfinite(*texts.value) && *texts.value > 0)
        if (const auto text = abbreviated(*texts.value, false))
            return *text;
    return texts.priceText;
}

std::array<Candidate, 5> candidates(const Texts &texts)
{
    const QString change = abbreviatedChange(texts);
    const QString price = compactPrice(texts);
    return {{
        {texts.changeText, texts.priceText, 18, 11},
        {texts.changeText, texts.priceText, 14, 10},
        {texts.changeText, price, 14, 10},
        {change, price, 12, 9},
        {change, price, 12, 9},
    }};
}

Choice choose(const std::array<Candidate, 5> &lines, double room,
              const std::function<double(const Candidate &)> &textWidth)
{
    for (int index = 0; index < int(lines.size()) - 1; ++index)
        if (textWidth(lines[size_t(index)]) + spacing <= room)
            return {index, 1};
    const double width = textWidth(lines.back());
    // With room 50 and width 60 the scale is (50 - 5) / 60 = 0.75. With room 25 it would be 0.33,
    // so the floor of 0.5 wins and the line stays wider than the room.
    const double scale = width > 0 ? (room - spacing) / width : 1;
    return {int(lines.size()) - 1, std::clamp(scale, smallestScale, 1.0)};
}

QString toolTip(const Texts &texts)
{
    return QStringLiteral("涨跌幅 ") + texts.changeText + QStringLiteral(" · 现价 ") + texts.priceText;
}

QString accessibleName(const Texts &texts)
{
    return QStringLiteral("涨跌幅 ") + texts.changeText + QStringLiteral("，现价 ") + texts.priceText;
}

} // namespace CompactQuote
