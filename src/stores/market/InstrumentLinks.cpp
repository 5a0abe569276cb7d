/*
 * Keeps the links between instruments as a map from source symbol to targets and carries them to
 * and from JSON. add() is where the rules are enforced; fromJson() fills the map directly, so
 * load() passes what it decoded through add() before handing it out.
 */
#include "stores/market/InstrumentLinks.h"

#include "platform/JsonFields.h"
#include "platform/SettingsStore.h"

#include <QJsonArray>
#include <QJsonDocument>

const QString InstrumentLinks::preferenceKey = QStringLiteral("instrumentLinks.v1");

namespace {

bool storedForm(const QString &symbol)
{
    return Instrument::normalized(symbol) == symbol;
}

} // namespace

void InstrumentLinks::add(const Instrument &target, const QString &source)
{
    // Checked before `items[source]`, because that operator inserts an empty list for a new source
    // and a refused link would leave it behind.
    if (!storedForm(source) || !storedForm(target.symbol) || target.symbol == source)
        return;
    QList<Instrument> &list = items[source];
    for (Instrument &linked : list) {
        if (linked.symbol == target.symbol) {
            linked = target;
            return;
        }
    }
    list.append(target);
}

void InstrumentLinks::remove(const QString &target, const QString &source)
{
    const auto found = items.find(source);
    if (found == items.end())
        return;
    found->removeIf([&](const Instrument &linked) { return linked.symbol == target; });
    if (found->isEmpty())
        items.erase(found);
}

InstrumentLinks InstrumentLinks::load(const SettingsStore &preferences)
{
    const auto data = preferences.data(preferenceKey);
    if (!data)
        return {};
    InstrumentLinks stored;
    try {
        const QJsonDocument document = QJsonDocument::fromJson(*data);
        if (!document.isObject())
            return {};
        stored = fromJson(document.object());
    } catch (const JsonDecodeError &) {
        return {};
    }
    // Replaying also folds duplicates: targets A (old name), B, A (new name) come back as A (new
    // name), B. A source whose targets are all refused gets no entry.
    InstrumentLinks cleaned;
    for (auto it = stored.items.cbegin(); it != stored.items.cend(); ++it)
        for (const Instrument &target : it.value())
            cleaned.add(target, it.key());
    return cleaned;
}

QJsonObject InstrumentLinks::toJson() const
{
    QJsonObject table;
    for (auto it = items.cbegin(); it != items.cend(); ++it)
        table.insert(it.key(), JsonFields::arrayOf(it.value()));
    return {{QStringLiteral("items"), table}};
}

InstrumentLinks InstrumentLinks::fromJson(const QJsonObject &object)
{
    const QJsonObject table = JsonFields::requireObject(object, QStringLiteral("items"));
    InstrumentLinks links;
    for (auto it = table.constBegin(); it != table.constEnd(); ++it) {
        // One value that is not a list rejects the whole table, and load() then returns no links
        // at all.
        if (!it.value().isArray())
            throw JsonDecodeError(QStringLiteral("the links of a source are not a list"));
        links.items.insert(it.key(), JsonFields::listOf<Instrument>(it.value().toArray()));
    }
    return links;
}
