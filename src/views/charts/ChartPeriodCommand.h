#pragma once

#include "market/series/Period.h"

#include <QHash>
#include <QObject>
#include <QUuid>
#include <optional>

// A window's one-shot broadcast of a period to all of its chart panels. Each panel applies
// each request once, however often it asks.
class ChartPeriodCommand : public QObject
{
    Q_OBJECT

public:
    struct Request
    {
        QUuid id = QUuid::createUuid();
        Period period = Period::day;
        // The panels show the intraday chart; the period is then day.
        bool intraday = false;
        // Only panels whose key starts with scope + ":" take it.
        std::optional<QString> scope;

        bool operator==(const Request &) const = default;
    };

    explicit ChartPeriodCommand(QObject *parent = nullptr);

    const std::optional<Request> &request() const { return m_request; }

    void select(Period period, bool intraday, const std::optional<QString> &scope);
    // True exactly when the panel with `key` (group id ":" symbol) should apply `request` now.
    bool consume(const Request &request, const QString &key);

signals:
    void requestChanged();

private:
    QHash<QString, QUuid> m_consumed;
    std::optional<Request> m_request;
};
