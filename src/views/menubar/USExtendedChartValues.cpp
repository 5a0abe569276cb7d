/*
 * Settles in one step which series is plotted, what price it is compared with and how that price
 * is labelled, so that the three agree.
 */
#include "views/menubar/USExtendedChartValues.h"

namespace {

// A missing, zero, negative or NaN price all come out as none.
std::optional<double> positive(std::optional<double> price)
{
    return price && *price > 0 ? price : std::nullopt;
}

} // namespace

USExtendedChartValues USExtendedChartValues::of(const USExtendedSeries &data,
                                                const std::optional<IntradaySeries> &displayed,
                                                const std::optional<USExtendedQuote> &matchingQuote)
{
    USExtendedChartValues values;
    values.series = displayed.value_or(data.series);
    // The day is compared with the series drawn, which may be the displayed one and not the
    // download's.
    const bool quoteOfTheDay = matchingQuote && matchingQuote->day() == values.series.day;
    // A price scale centred on 0 would flatten the chart: 0 is no reference.
    values.reference = positive(quoteOfTheDay ? std::optional<double>(matchingQuote->reference) : data.reference);
    // A same-day quote with a reference of 0 ends here too: the download's reference is not tried
    // in its place.
    if (!values.reference)
        values.basisLabel = QStringLiteral("基准价暂缺");
    else if (quoteOfTheDay)
        values.basisLabel = QStringLiteral("较最近正常收盘");
    else
        values.basisLabel = QStringLiteral("较 Yahoo 正常时段末笔");
    values.minutes = data.plotMinutes(values.series);
    return values;
}
