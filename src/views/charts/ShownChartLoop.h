#pragma once

#include "market/instruments/Instrument.h"
#include "platform/Cancellation.h"

#include <QString>
#include <QUuid>
#include <functional>
#include <memory>

class MarketStore;

// A chart view's claim on live data while it is on screen: its instrument registered with the
// market store under its own token, and its reload loop, restarted only when the loop's key
// changes. Destroying it stops the loop before the claim ends.
class ShownChartLoop
{
public:
    // `store` must outlive it.
    ShownChartLoop(MarketStore &store, Instrument instrument);
    ~ShownChartLoop();
    ShownChartLoop(const ShownChartLoop &) = delete;
    ShownChartLoop &operator=(const ShownChartLoop &) = delete;

    // Registers the instrument; false when already shown.
    bool show();
    // Stops the loop and unregisters; false when not shown.
    bool hide();
    // While shown, starts `start` with a new token unless a loop of `key` runs.
    void follow(const QString &key, const std::function<void(CancelToken)> &start);

    bool shown() const { return m_shown; }
    const QUuid &token() const { return m_token; }
    // The key the running loop was started with; empty while none runs.
    const QString &key() const { return m_key; }

private:
    void stop();

    MarketStore &m_store;
    Instrument m_instrument;
    QUuid m_token = QUuid::createUuid();
    bool m_shown = false;
    std::unique_ptr<CancelSource> m_loop;
    QString m_key;
};
