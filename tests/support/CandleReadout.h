#pragma once

#include "CandleBuilders.h"
#include "sources/chartdata/ContractHistoryData.h"
#include "views/charts/ui/CandleChart.h"
#include "views/charts/ui/TextLinesView.h"

#include <QDate>
#include <QString>

// A candle chart's readout in window tests: a history to answer its load, and what it reads.
// Header-only: the chart belongs to the widget library.

// `count` daily candles from 2024-05-01, closing 10, 11, 12 …
inline ContractHistoryData dailyHistory(int count)
{
    ContractHistoryData history;
    for (int i = 0; i < count; ++i)
        history.current.append(bar(QDate(2024, 5, 1).addDays(i).toString(Qt::ISODate), 10, 11, 9, 10 + i, 5));
    return history;
}

// The words of the lines the chart's readout shows.
inline QString readoutWords(const CandleChart &chart)
{
    QString words;
    for (const TextLine &line : chart.readout()->lines())
        for (const TextRun &run : line)
            words += run.text;
    return words;
}
