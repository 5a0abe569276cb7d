#pragma once

#include "market/series/Period.h"
#include "views/charts/ChartTimeIndex.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <optional>

// A visible window as the times of its first and last slot, both included.
struct ChartTimeRange
{
    QString start;
    QString end;
    bool operator==(const ChartTimeRange &) const = default;
};

// The time axis, visible window, period and intraday mode shared by linked candle charts.
// The window is kept as times, so it stays put while candles are appended or a chart reloads,
// and across charts whose candle lists differ.
class LinkedChartViewport : public QObject
{
    Q_OBJECT

public:
    explicit LinkedChartViewport(QObject *parent = nullptr);

    // The process-wide viewport of charts that are not linked; nothing changes it.
    static LinkedChartViewport &unlinked();

    const QStringList &timeline() const { return m_timeline; }
    const std::optional<ChartTimeRange> &range() const { return m_range; }
    bool followsLatest() const { return m_followsLatest; }
    Period period() const { return m_period; }
    bool intraday() const { return m_intraday; }
    int count() const { return m_count; }
    const QHash<QString, QStringList> &sources() const { return m_sources; }

    // The slots of the timeline inside the window.
    QStringList visibleTimes() const;
    // A chart's own ascending times inside the window; 0..<0 without a window.
    IndexRange indices(const QStringList &times) const;
    // Slots moved by dragging `fraction` of the plot width; a whole width moves one window.
    int panSlots(const ChartTimeRange &origin, double fraction) const;

    void update(const QString &symbol, const QStringList &times);
    void select(Period period, bool intraday);
    // `end` counts slots up to and including the last visible one.
    void setRange(qsizetype end, qsizetype length);
    void latest();
    void recent();
    void all();
    // Positive steps zoom in.
    void zoom(int steps);
    void pan(const ChartTimeRange &origin, int moveBy);

signals:
    void timelineChanged();
    void rangeChanged();
    void followsLatestChanged();
    void periodChanged();
    void intradayChanged();

private:
    void setFollowsLatest(bool follows);

    QStringList m_timeline;
    std::optional<ChartTimeRange> m_range;
    bool m_followsLatest = true;
    Period m_period = Period::day;
    bool m_intraday = false;
    QHash<QString, QStringList> m_sources;
    int m_count = 240;
};
