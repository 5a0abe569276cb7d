/*
 * Covers the store's start and end and the way its settings reach `preferences`. Both save() forms
 * and the sidebar writer end in write(), the one place that calls the settings store and logs a
 * refusal.
 */
#include "stores/market/MarketStore.h"

#include "platform/JsonFields.h"
#include "stores/app/AppChannel.h"

#include <QLoggingCategory>
#include <utility>

Q_LOGGING_CATEGORY(marketStoreLog, "terminal.marketstore")

MarketStore::MarketStore(SettingsStore &preferences, QuoteLoader quoteLoader, MarketServices services,
                         QObject *parent)
    : QObject(parent)
    , m_preferences(preferences)
    , m_quoteLoader(std::move(quoteLoader))
    , m_services(std::move(services))
    , m_menuBarVisible(!AppChannel::isDevelopment())
{
    // Runs in the constructor body, when all members already hold their defaults, so a stored
    // setting can replace them.
    restore();
}

MarketStore::~MarketStore()
{
    // Ends the loops, the chart load and the reference and limit batches.
    m_lifetime.cancel();
    if (m_pollingActivity)
        m_services.activity->end(*m_pollingActivity);
}

QCoro::Task<void> MarketStore::finished()
{
    co_return;
}

void MarketStore::save()
{
    save({.instruments = true, .favorites = true, .groups = true, .order = true});
}

void MarketStore::save(WatchListChanges changed)
{
    if (changed.instruments)
        writeJson(QStringLiteral("instruments"), QJsonDocument(JsonFields::arrayOf(m_instruments)));
    // A QSet has no fixed order, so this list says only which symbols are favourites; their
    // sequence is stored separately under "favoriteOrder".
    if (changed.favorites)
        write(QStringLiteral("favorites"), QStringList(m_favorites.cbegin(), m_favorites.cend()));
    if (changed.groups)
        writeJson(QStringLiteral("watchlistGroups"), QJsonDocument(WatchlistGroup::toJson(m_groups)));
    if (changed.order)
        write(QStringLiteral("favoriteOrder"), m_favoriteOrder);
}

bool MarketStore::adopt(const Instrument &instrument)
{
    // The symbol alone decides: an instrument already held stays as it is, even if the new one
    // differs in other fields.
    for (const Instrument &own : m_instruments)
        if (own.symbol == instrument.symbol)
            return false;
    // Goes through the setter, not the member, so that the change is signalled.
    setInstruments(m_instruments + QList<Instrument>{instrument});
    return true;
}

void MarketStore::write(const QString &key, const SettingsStore::Value &value)
{
    if (!m_preferences.set(key, value))
        qCWarning(marketStoreLog) << "could not store the setting" << key;
}

void MarketStore::writeJson(const QString &key, const QJsonDocument &document)
{
    write(key, document.toJson(QJsonDocument::Compact));
}

void MarketStore::writeSidebarSelections()
{
    write(QStringLiteral("sidebarSelections"), SettingsStore::TextDictionary(m_sidebarSelections));
}
