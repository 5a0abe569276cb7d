/*
 * Rebuilds the store from the saved settings at startup. Plain values are read directly and JSON
 * values through decoded(), and what is missing or malformed gives way to a default or leaves the
 * member as it was. restore() follows the dependencies: instruments come first, favourites and
 * their order next, then restoreGroups(), which checks group symbols against both, and after it
 * the choices that refer to groups. Setting the overseas day and saving come last.
 */
#include "stores/market/MarketStore.h"

#include "platform/JsonFields.h"
#include "stores/app/AppChannel.h"
#include "stores/market/WatchlistOrder.h"

#include <QJsonParseError>
#include <QUuid>
#include <algorithm>
#include <type_traits>

namespace {

// Throws instead of giving an empty array, so that decoded() can tell a wrong type from a stored
// empty list.
QJsonArray requireArray(const QJsonDocument &document)
{
    if (!document.isArray())
        throw JsonDecodeError(QStringLiteral("the stored value is no JSON list"));
    return document.array();
}

QJsonObject requireObject(const QJsonDocument &document)
{
    if (!document.isObject())
        throw JsonDecodeError(QStringLiteral("the stored value is no JSON object"));
    return document.object();
}

// The value stored as JSON under `key`; none when missing or when it does not decode.
// One bad element costs the whole value.
template <typename Read>
auto decoded(const SettingsStore &preferences, const QString &key, Read read)
    -> std::optional<std::invoke_result_t<Read, const QJsonDocument &>>
{
    const auto data = preferences.data(key);
    if (!data)
        return std::nullopt;
    QJsonParseError parsed;
    const QJsonDocument document = QJsonDocument::fromJson(*data, &parsed);
    if (parsed.error != QJsonParseError::NoError)
        return std::nullopt;
    // A reader's JsonDecodeError becomes a missing value; other exceptions pass through to the
    // caller.
    try {
        return read(document);
    } catch (const JsonDecodeError &) {
        return std::nullopt;
    }
}

bool hasGroup(const QList<WatchlistGroup> &groups, const QString &id)
{
    return std::any_of(groups.cbegin(), groups.cend(), [&](const WatchlistGroup &group) { return group.id == id; });
}

} // namespace

void MarketStore::restore()
{
    const SettingsStore &stored = m_preferences;
    setBenchmarkSymbols(Benchmark::selections(stored.texts(QStringLiteral("benchmarkSymbols.v1")).value_or(QStringList())));
    setInstrumentLinks(InstrumentLinks::load(stored));
    // Left behind by earlier versions; nothing reads it any more.
    m_preferences.remove(QStringLiteral("intradayArchive.v1"));

    // The defaults apply when nothing could be decoded, not when the decoded list is empty.
    setInstruments(decoded(stored, QStringLiteral("instruments"), [](const QJsonDocument &document) {
                       return JsonFields::listOf<Instrument>(requireArray(document));
                   }).value_or(Instrument::defaults()));
    const QStringList favorites = stored.texts(QStringLiteral("favorites"))
                                      .value_or(QStringList{QStringLiteral("sh600519"), QStringLiteral("nf_AU0"),
                                                            QStringLiteral("nf_RB0")});
    setFavorites(QSet<QString>(favorites.cbegin(), favorites.cend()));
    // Normalizing needs the favourites and instruments set just above: it drops symbols that are
    // no longer favourites and appends, in instrument order, favourites the stored order lacks.
    setFavoriteOrder(WatchlistOrder::normalize(stored.texts(QStringLiteral("favoriteOrder")).value_or(QStringList()),
                                               m_favorites, m_instruments));
    setSelected(preferredFavorite());
    restoreGroups();

    if (const auto selections = stored.textDictionary(QStringLiteral("sidebarSelections")))
        m_sidebarSelections = *selections;
    const QString sidebarGroup = stored.text(QStringLiteral("sidebarGroupID")).value_or(QString());
    // A stored id is accepted only if its group survived restoreGroups(); otherwise the empty id
    // is used, which names no group.
    setSidebarGroupID(hasGroup(m_groups, sidebarGroup) ? sidebarGroup : QString());
    const QString monitorGroup = stored.text(QStringLiteral("monitorGroupID")).value_or(QString());
    setMonitorGroupID(hasGroup(m_groups, monitorGroup) ? monitorGroup : QString());
    // The empty id can also be a key in m_sidebarSelections, so a choice remembered outside a
    // group is enough to run this step. Without either, the preferred favourite set above stays
    // selected.
    if (!m_sidebarGroupID.isEmpty() || m_sidebarSelections.contains(QString()))
        restoreGroupSelection();
    setEditingGroupID(m_groups.isEmpty() ? QString() : m_groups.first().id);

    const qint64 columns = stored.integer(QStringLiteral("monitorColumns")).value_or(2);
    // Clamped while still 64 bits wide and narrowed afterwards: 0 becomes 1, 9 becomes 4, and a
    // huge value cannot wrap into the range.
    setMonitorColumns(int(std::clamp<qint64>(columns, 1, 4)));
    if (const auto counts = stored.integers(QStringLiteral("monitorCandleCounts")); counts && validCandleCounts(*counts))
        m_changes.publish(m_monitorCandleCounts, *counts, &MarketStore::monitorCandleCountsChanged);
    const auto preferences = decoded(stored, QStringLiteral("monitorPreferences"), [](const QJsonDocument &document) {
        MonitorPreferences table;
        const QJsonObject object = requireObject(document);
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            if (!it.value().isObject())
                throw JsonDecodeError(QStringLiteral("a monitor chart choice is no object"));
            table.insert(it.key(), MonitorChartPreference::fromJson(it.value().toObject()));
        }
        return table;
    });
    if (preferences)
        m_changes.publish(m_monitorPreferences, *preferences, &MarketStore::monitorPreferencesChanged);

    setMenuBarVisible(stored.flag(QStringLiteral("menuBarVisible")).value_or(!AppChannel::isDevelopment()));
    setMenuBarRotates(stored.flag(QStringLiteral("menuBarRotates")).value_or(true));
    const QStringList excluded = stored.texts(QStringLiteral("menuBarExcluded")).value_or(QStringList());
    setMenuBarExcluded(QSet<QString>(excluded.cbegin(), excluded.cend()));
    const QString menuBarSymbol = stored.text(QStringLiteral("menuBarSymbol")).value_or(QString());
    // Resolved only now that the instruments are restored; a symbol that does not resolve becomes
    // empty.
    setMenuBarSymbol(resolve(menuBarSymbol) ? menuBarSymbol : QString());
    const QString mode = stored.text(QStringLiteral("stockAdjustmentMode")).value_or(QString());
    setStockAdjustmentMode(StockAdjustmentModes::fromRawValue(mode).value_or(StockAdjustmentMode::forward));
    const QString basis = stored.text(QStringLiteral("changeBasis")).value_or(QString());
    // setChangeBasis() writes as well, so a missing or unknown basis is replaced in the settings
    // by close.
    setChangeBasis(ChangeBases::fromRawValue(basis).value_or(ChangeBasis::close));

    const auto ma = decoded(stored, QStringLiteral("maSettings"), [](const QJsonDocument &document) {
        return MASetting::fromJson(requireArray(document));
    });
    // Settings that decode may still fail valid(), and then the current ones stay in place.
    if (ma && MASetting::valid(*ma))
        m_changes.publish(m_maSettings, *ma, &MarketStore::maSettingsChanged);
    const auto indicators = decoded(stored, QStringLiteral("indicatorSettings"), [](const QJsonDocument &document) {
        return IndicatorSettings::fromJson(requireObject(document));
    });
    if (indicators && indicators->valid())
        m_changes.publish(m_indicatorSettings, *indicators, &MarketStore::indicatorSettingsChanged);
    const auto overseas = decoded(stored, QStringLiteral("overseas15Reference.v1"), [](const QJsonDocument &document) {
        return OverseasReferenceCache::fromJson(requireObject(document));
    });
    if (overseas)
        setOverseasCache(*overseas);
    updateOverseasDay();
    save();
}

void MarketStore::restoreGroups()
{
    const auto stored = decoded(m_preferences, QStringLiteral("watchlistGroups"), [](const QJsonDocument &document) {
        return WatchlistGroup::fromJson(requireArray(document));
    });
    // Even an empty decoded list returns here, so that the older comparison list cannot bring a
    // group back.
    if (stored) {
        QList<WatchlistGroup> groups;
        for (WatchlistGroup group : *stored) {
            // The first group with an id wins; ids must be unique because the sidebar, monitor and
            // editing choices refer to groups by id alone.
            if (group.id.isEmpty() || hasGroup(groups, group.id))
                continue;
            QStringList symbols;
            // With favourites A and B, a stored group B, X, B, A becomes B, A: order is kept,
            // strangers and repeats go. A group left without symbols is still kept.
            for (const QString &symbol : std::as_const(group.symbols))
                if (m_favorites.contains(symbol) && resolve(symbol) && !symbols.contains(symbol))
                    symbols.append(symbol);
            group.symbols = symbols;
            groups.append(std::move(group));
        }
        setGroups(groups);
        return;
    }

    // The single comparison list of earlier versions becomes one group.
    const auto legacy = m_preferences.texts(QStringLiteral("comparisonSymbols"));
    if (!legacy)
        return;
    QStringList collected;
    for (const QString &symbol : *legacy) {
        if (collected.contains(symbol))
            continue;
        const auto instrument = resolve(symbol);
        if (!instrument)
            continue;
        // Adopted and made a favourite before being collected, since groups hold favourites and
        // the filter above would drop the symbol at the next start.
        adopt(*instrument);
        if (!m_favorites.contains(symbol)) {
            QSet<QString> favorites = m_favorites;
            favorites.insert(symbol);
            setFavorites(favorites);
        }
        if (!m_favoriteOrder.contains(symbol))
            setFavoriteOrder(m_favoriteOrder + QStringList{symbol});
        collected.append(symbol);
    }
    // No group is created when none of the old symbols resolves.
    if (!collected.isEmpty())
        setGroups({{QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), QStringLiteral("原看盘组合"), collected}});
}
