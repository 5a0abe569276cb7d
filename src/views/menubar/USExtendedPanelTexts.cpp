/*
 * Turns the panel's quote, series and load state into the texts around the plot. The functions
 * keep no state, so the caller passes the current values each time, and a missing value selects
 * the next source or a fallback text.
 */
#include "views/menubar/USExtendedPanelTexts.h"

#include "market/theme/Palette.h"
#include "market/theme/PriceFormat.h"
#include "views/charts/ChangeText.h"
#include "views/menubar/USExtendedChartValues.h"

namespace USExtendedPanelTexts {

std::optional<ChangeBlock> changeBlock(const std::optional<USExtendedQuote> &matchingQuote,
                                       const std::optional<USExtendedSeries> &data)
{
    if (matchingQuote) {
        return ChangeBlock{USExtendedSessions::title(matchingQuote->session) + u' '
                               + signedPercent(matchingQuote->change),
                           Palette::move(matchingQuote->change), price(matchingQuote->price, 2),
                           matchingQuote->stamp + QStringLiteral(" 美东")};
    }
    // Without a quote or a single point there is nothing to show, so the caller gets no block at
    // all.
    if (!data || data->series.points.isEmpty())
        return std::nullopt;
    const IntradayPoint &last = data->series.points.last();
    ChangeBlock block;
    if (data->reference && *data->reference > 0) {
        // A last price of 103 against a reference of 100 gives 3, in percent. The check above
        // keeps the division away from 0; without a reference the change stays empty and the
        // colour unset, but price and stamp are still filled.
        const double change = (last.price / *data->reference - 1) * 100;
        block.change = USExtendedSessions::title(data->session) + u' ' + signedPercent(change);
        block.colour = Palette::move(change);
    }
    block.price = price(last.price, 2);
    block.stamp = data->series.day + u' ' + last.time + QStringLiteral(" 美东 · Yahoo");
    return block;
}

QString caption(const USExtendedChartValues &values, USExtendedSession session)
{
    return values.series.day + u' ' + USExtendedSessions::title(session) + QStringLiteral(" · 美东时间 · ")
           + values.basisLabel;
}

// A failure takes precedence over loading, so its message stays readable while a retry is under
// way.
QString placeholder(const std::optional<QString> &error, bool loading, USExtendedSession session)
{
    if (error)
        return *error;
    if (loading)
        return QStringLiteral("加载") + USExtendedSessions::title(session) + QStringLiteral("分时…");
    return QStringLiteral("暂无分时");
}

// An error replaces the source names altogether. Otherwise the quote is credited separately only
// when one is shown.
QString sourceNote(const std::optional<QString> &error, bool quoteShown)
{
    if (error)
        return *error;
    return quoteShown ? QStringLiteral("报价：Orvel · 分时：Yahoo Finance") : QStringLiteral("报价与分时：Yahoo Finance");
}

} // namespace USExtendedPanelTexts
