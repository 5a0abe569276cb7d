#pragma once

#include "platform/Cancellation.h"

#include <QObject>
#include <QString>
#include <memory>

class MarketViewState;

// What the main window does while it is shown: the start task (the opening tab, then the
// store's polling) and the chart task that loads the selected chart again whenever its identity
// changes.
class MarketViewTasks : public QObject
{
    Q_OBJECT

public:
    explicit MarketViewTasks(MarketViewState &state, QObject *parent = nullptr);

    // Each time the window is shown.
    void shown();
    // The window went away: the running chart load is cancelled.
    void hidden();

    // The identity the running chart load was started for; empty while none runs.
    const QString &chartIdentity() const { return m_identity; }

private:
    void chooseOpeningTab();
    void restartChartIfChanged();
    void startChart();

    MarketViewState &m_state;
    QString m_identity;
    std::unique_ptr<CancelSource> m_chart;
};
