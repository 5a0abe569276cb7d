/*
 * Composes the texts of the intraday chart from finished timeline data: a readout for one selected
 * minute, a spoken summary of the whole plot and a day caption. The functions share no state, so
 * each result depends on the arguments alone.
 */
#include "views/charts/IntradayTexts.h"

#include "market/theme/PriceFormat.h"
#include "market/theme/QuantityFormat.h"

std::optional<QString> intradayReadout(const QList<IntradayTimeline::Sample> &samples, std::optional<int> selected,
                                       int priceDecimals)
{
    // An index kept from a longer sample list would read past the end, so it is checked against
    // the present size.
    if (!selected || *selected < 0 || *selected >= samples.size())
        return std::nullopt;
    const IntradayTimeline::Sample &sample = samples[*selected];
    const IntradayPoint &point = sample.point;
    QString text = sample.day + QLatin1Char(' ') + point.time + QStringLiteral("  价格 ") + price(point.price, priceDecimals);
    if (point.average)
        text += QStringLiteral("  均价 ") + price(point.average, priceDecimals);
    // A volume of 0 is still written, since the test asks whether a value is present.
    if (point.volume)
        text += QStringLiteral("  量 ") + quantity(point.volume);
    return text;
}

QString intradayAccessibleLabel(const IntradayTimeline &timeline, int priceDecimals)
{
    // Guards the calls to last(), which are invalid on an empty list.
    const bool any = !timeline.samples.isEmpty();
    const QString dash = QStringLiteral("—");
    return QStringLiteral("分时图，") + QString::number(timeline.days.size()) + QStringLiteral(" 个交易日，")
        + QString::number(timeline.samples.size()) + QStringLiteral(" 个点，最新 ")
        + (any ? timeline.samples.last().point.time : dash) + QStringLiteral("，价格 ")
        + (any ? price(timeline.samples.last().point.price, priceDecimals) : dash)
        + QStringLiteral("，完整交易时段 ") + timeline.minutes.value(0) + QStringLiteral(" 至 ")
        + (timeline.minutes.isEmpty() ? QString() : timeline.minutes.last());
}

QString intradayDayLabel(const QString &day, const Instrument &instrument)
{
    return instrument.usMarket() ? day + QStringLiteral(" · 美东时间") : day;
}
