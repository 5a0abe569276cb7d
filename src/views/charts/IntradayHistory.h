#pragma once

#include "market/instruments/Instrument.h"
#include "market/series/IntradaySeries.h"
#include "platform/Cancellation.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

// The earlier trading days an intraday chart puts in front of today: how many the user asked
// for, the load of them (one per instrument, day and count; restarted when any of them
// changes, cancelled with this object) and the status texts around it.
class IntradayHistory : public QObject
{
    Q_OBJECT

public:
    using Loader = std::function<QCoro::Task<QList<IntradaySeries>>(Instrument, CancelToken)>;

    static constexpr int initialPreviousDays = 3;
    static constexpr int maxPreviousDays = 4;

    // `loader` stands in for the quote service in tests.
    explicit IntradayHistory(QObject *parent = nullptr);
    explicit IntradayHistory(Loader loader, QObject *parent = nullptr);

    int previousDays() const { return m_previousDays; }
    // Clamped to 0 … 4; a change restarts the load of a started history.
    void setPreviousDays(int days);
    // A wheel turned down (negative steps) adds earlier days, up removes them.
    void scroll(int steps);

    // Loads for this instrument and day unless that load already ran or runs.
    void start(const Instrument &instrument, const QString &day);
    // Cancels the load; the next start loads again.
    void stop();

    const QList<IntradaySeries> &history() const { return m_history; }
    int displayedPreviousDays() const { return m_displayedPreviousDays; }
    const QString &displayedSource() const { return m_displayedSource; }
    bool loading() const { return m_loading; }
    const std::optional<QString> &error() const { return m_error; }

    // The header's status; none when only today was asked for.
    std::optional<QString> statusText() const;
    // The days to lay side by side for `today`, oldest first, today last.
    QList<IntradaySeries> sessions(const IntradaySeries &today, const Instrument &instrument) const;

    // "仅当日" or "前 n 日＋当日".
    static QString rangeText(int previousDays);
    static QList<int> rangeChoices();

signals:
    void changed();
    // Every change of the count and every applied load clears the chart's crosshair.
    void selectionCleared();

private:
    void restart();
    QCoro::Task<void> load(Instrument instrument, QString day, int requested, CancelToken token);

    Loader m_loader;
    int m_previousDays = initialPreviousDays;
    QList<IntradaySeries> m_history;
    int m_displayedPreviousDays = 0;
    QString m_displayedSource;
    bool m_loading = false;
    std::optional<QString> m_error;

    std::optional<Instrument> m_instrument;
    QString m_day;
    // The key of the load that ran or runs; empty when none does.
    QString m_taskKey;
    CancelSource m_run;
};
