#pragma once

#include "market/quotes/USExtendedQuote.h"
#include "market/quotes/USExtendedSession.h"
#include "sources/yahoo/USExtendedSeries.h"

#include <QColor>
#include <QString>
#include <optional>

struct USExtendedChartValues;

// The texts of the extended-hours panel around its plot.
namespace USExtendedPanelTexts {

// The large change line: the quote service's figures when its quote is of the chosen
// session, else Yahoo's from the last point.
struct ChangeBlock
{
    // Empty when Yahoo gives no reference to measure against.
    QString change;
    QColor colour;
    QString price;
    QString stamp;

    bool operator==(const ChangeBlock &) const = default;
};

std::optional<ChangeBlock> changeBlock(const std::optional<USExtendedQuote> &matchingQuote,
                                       const std::optional<USExtendedSeries> &data);

// "<day> <session> · 美东时间 · <basis>".
QString caption(const USExtendedChartValues &values, USExtendedSession session);

// What stands in place of the chart while there is no data.
QString placeholder(const std::optional<QString> &error, bool loading, USExtendedSession session);

// The footer's left text; a failure shows in orange.
QString sourceNote(const std::optional<QString> &error, bool quoteShown);
inline QString cadenceNote()
{
    return QStringLiteral("1 秒刷新 · 以源时间为准");
}

} // namespace USExtendedPanelTexts
