/*
 * Holds the settings of the monitor view: its group, column count, candle counts per column count,
 * and a period choice for each chart. Chart preferences sit in one table keyed by group and
 * symbol. Single and bulk edits meet in storeMonitorPreferences, and setMonitorPreferences
 * publishes and writes the whole table.
 */
#include "stores/market/MarketStore.h"

#include <QJsonObject>
#include <algorithm>

namespace {

QString preferenceKey(const QString &group, const QString &symbol)
{
    // Group "G1" and symbol "sh600000" give "G1:sh600000"; all favourites, with its empty id,
    // gives ":sh600000". deleteGroup removes entries by the same "id:" prefix, so the two must
    // change together.
    return group + u':' + symbol;
}

} // namespace

void MarketStore::setMonitorGroupID(QString value)
{
    const ChangeBatch batch(m_changes);
    m_changes.publish(m_monitorGroupID, std::move(value), &MarketStore::monitorGroupIDChanged);
    // The instruments shown depend on the group, so they are announced along with it.
    m_changes.announce(&MarketStore::monitorInstrumentsChanged);
    write(QStringLiteral("monitorGroupID"), m_monitorGroupID);
}

void MarketStore::setMonitorColumns(int value)
{
    m_changes.publish(m_monitorColumns, value, &MarketStore::monitorColumnsChanged);
    write(QStringLiteral("monitorColumns"), qint64(m_monitorColumns));
}

qint64 MarketStore::monitorCandleCount(int columns) const
{
    // The list holds one count for each of 1 to 4 columns. Clamping keeps the index within 0 to 3:
    // 0 columns reads entry 0, and 7 reads entry 3.
    return m_monitorCandleCounts[std::clamp(columns, 1, 4) - 1];
}

bool MarketStore::validCandleCounts(const QList<qint64> &counts)
{
    // The size must stay at four because monitorCandleCount indexes without a check of its own.
    // Both bounds, 30 and 1,000,000, are allowed.
    return counts.size() == 4
           && std::all_of(counts.cbegin(), counts.cend(), [](qint64 count) { return count >= 30 && count <= 1'000'000; });
}

void MarketStore::setMonitorCandleCounts(QList<qint64> counts)
{
    if (!validCandleCounts(counts))
        return;
    m_changes.publish(m_monitorCandleCounts, std::move(counts), &MarketStore::monitorCandleCountsChanged);
    write(QStringLiteral("monitorCandleCounts"), m_monitorCandleCounts);
}

MonitorChartPreference MarketStore::monitorPreference(const QString &group, const QString &symbol) const
{
    // A chart without an entry gets a default-built preference.
    return m_monitorPreferences.value(preferenceKey(group, symbol));
}

void MarketStore::setMonitorPreference(const QString &group, const QString &symbol, Period period, bool intraday)
{
    storeMonitorPreferences(group, {symbol}, period, intraday);
}

void MarketStore::setMonitorPeriods(const QString &group, const QList<Instrument> &instruments, Period period,
                                    bool intraday)
{
    QStringList symbols;
    for (const Instrument &instrument : instruments)
        symbols.append(instrument.symbol);
    storeMonitorPreferences(group, symbols, period, intraday);
}

void MarketStore::storeMonitorPreferences(const QString &group, const QStringList &symbols, Period period,
                                          bool intraday)
{
    // All symbols go into one copy, so a bulk change publishes and writes the table once instead
    // of once per symbol.
    MonitorPreferences preferences = m_monitorPreferences;
    const MonitorChartPreference preference{Periods::rawValue(period), intraday};
    for (const QString &symbol : symbols)
        preferences.insert(preferenceKey(group, symbol), preference);
    setMonitorPreferences(std::move(preferences));
}

void MarketStore::setMonitorPreferences(MonitorPreferences value)
{
    m_changes.publish(m_monitorPreferences, std::move(value), &MarketStore::monitorPreferencesChanged);
    QJsonObject table;
    for (auto it = m_monitorPreferences.cbegin(); it != m_monitorPreferences.cend(); ++it)
        table.insert(it.key(), it.value().toJson());
    writeJson(QStringLiteral("monitorPreferences"), QJsonDocument(table));
}
