#pragma once

#include "market/instruments/Instrument.h"
#include "market/quotes/USExtendedQuote.h"
#include "market/quotes/USExtendedSession.h"
#include "platform/AsyncSleep.h"
#include "platform/Cancellation.h"
#include "sources/intraday/IntradayMergeState.h"
#include "sources/yahoo/USExtendedFeed.h"
#include "sources/yahoo/USExtendedSeries.h"

#include <QCoroTask>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QUuid>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class MarketStore;

// The extended-hours panel's feed, steady clock and sleep; tests give fakes.
struct USExtendedPanelServices
{
    using Feed = std::function<QCoro::Task<USExtendedSeries>(Instrument, USExtendedSession,
                                                             std::optional<QString>, CancelToken)>;
    // A steady clock: the waits must not move with the wall clock.
    using Now = std::function<std::chrono::steady_clock::time_point()>;
    using Sleep = std::function<QCoro::Task<void>(std::chrono::milliseconds, CancelToken)>;

    Feed feed = USExtendedFeed::load;
    Now now = [] { return std::chrono::steady_clock::now(); };
    Sleep sleep = sleepFor;
};

// One US stock's pre- or post-market minutes while its panel is on screen: a loop downloads
// the chosen session about once a second, backing off after failures, merges the downloads
// and lays the store's live extended quote over the newest minute. The loop restarts from
// scratch whenever its key (session and the matching quote's day) changes. Main thread only.
class USExtendedPanelModel final : public QObject
{
    Q_OBJECT

public:
    using Services = USExtendedPanelServices;

    // `store` must outlive the model.
    USExtendedPanelModel(MarketStore &store, Instrument instrument, USExtendedSession session, Services services = {},
                         QObject *parent = nullptr);
    ~USExtendedPanelModel() override;

    // On screen: the instrument joins the store's quote refresh under `token`, the store polls,
    // live quotes are followed and the load loop runs. Off screen: all of it stops.
    void appear();
    void disappear();

    const Instrument &instrument() const { return m_instrument; }
    const QUuid &token() const { return m_token; }
    USExtendedSession session() const { return m_session; }
    // A new session restarts the loop.
    void setSession(USExtendedSession session);

    // The last accepted download; kept through failures.
    const std::optional<USExtendedSeries> &data() const { return m_data; }
    // The merged downloads with the live points; when none, `data` is drawn.
    const std::optional<IntradaySeries> &displayed() const { return m_displayed; }
    // The last failure, ending "，自动重试"; none after a success.
    const std::optional<QString> &error() const { return m_error; }
    // From the start of a loop until its first round ends.
    bool loading() const { return m_loading; }

    // The store's extended quote of the instrument, whatever its session.
    std::optional<USExtendedQuote> quote() const;
    // The quote when it is of the chosen session.
    std::optional<USExtendedQuote> matchingQuote() const;
    // "<session>:<matching quote's day>", or "<session>:latest".
    QString loadKey() const;

    // Lays a live quote over the shown series; `displayed` changes only when the series does.
    void apply(const std::optional<USExtendedQuote> &quote);

signals:
    // Something shown changed.
    void changed();
    // A loop started afresh: the chart is cleared.
    void loopStarted();

private:
    void followQuotes();
    void restartIfKeyChanged();
    QCoro::Task<void> run(CancelToken token);
    void accept(const USExtendedSeries &download);
    bool applyQuiet(const std::optional<USExtendedQuote> &quote);

    MarketStore &m_store;
    Instrument m_instrument;
    USExtendedSession m_session;
    Services m_services;
    QUuid m_token = QUuid::createUuid();

    std::optional<USExtendedSeries> m_data;
    std::optional<IntradaySeries> m_displayed;
    IntradayMergeState m_merge;
    std::optional<QString> m_error;
    bool m_loading = true;

    bool m_onScreen = false;
    QMetaObject::Connection m_quotes;
    std::optional<USExtendedQuote> m_lastQuote;
    QString m_runningKey;
    std::unique_ptr<CancelSource> m_loop;
};
