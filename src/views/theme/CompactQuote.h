#pragma once

#include <QString>
#include <array>
#include <functional>
#include <optional>

// The rules of the one-line change-and-price readout of the compact monitor: abbreviation with
// the units 万 and 亿, the five candidate lines it falls back through, and its texts.
namespace CompactQuote {

// What the caller passes: both texts already formatted, and the numbers behind them.
struct Texts
{
    QString changeText;           // the change as shown in full ("+1.23%" or "—")
    QString priceText;            // the last price as shown in full
    std::optional<double> change; // in percent; absent when there is none
    std::optional<double> value;  // the last price; absent without a quote

    bool operator==(const Texts &) const = default;
};

// `value` in 万 (from 10 000) or 亿 (from 10^8) with two decimals, or "%.2e" from 10^12;
// `isSigned` puts "+" before a positive number. None below 10 000 and for NaN.
std::optional<QString> abbreviated(double value, bool isSigned);

// The change abbreviated and followed by "%" when it reaches 10 000 %, else the change text.
QString abbreviatedChange(const Texts &texts);
// The price abbreviated when it is finite, above 0 and reaches 10 000, else the price text.
QString compactPrice(const Texts &texts);

// One way of writing the line: its two texts and their font sizes.
struct Candidate
{
    QString change;
    QString price;
    int changeSize = 0;
    int priceSize = 0;

    bool operator==(const Candidate &) const = default;
};

// Room between the change and the price.
constexpr double spacing = 5;
// The last candidate shrinks its texts down to this scale rather than overflow.
constexpr double smallestScale = 0.5;

// In the order they are tried: full texts at 18/11 and at 14/10, the compact price at 14/10,
// both abbreviated at 12/9, and that again allowed to shrink.
std::array<Candidate, 5> candidates(const Texts &texts);

struct Choice
{
    int index = 0;      // into `candidates`
    double scale = 1;   // of both texts; below 1 only for the last candidate
};

// The first candidate whose texts, `textWidth` wide together at full size, fit `room` with the
// spacing; else the last, shrunk to fit down to half size.
Choice choose(const std::array<Candidate, 5> &lines, double room,
              const std::function<double(const Candidate &)> &textWidth);

// Always of the full texts: "涨跌幅 +1.23% · 现价 10.50".
QString toolTip(const Texts &texts);
// "涨跌幅 +1.23%，现价 10.50".
QString accessibleName(const Texts &texts);

} // namespace CompactQuote
