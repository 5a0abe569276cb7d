#pragma once

#include "market/instruments/Instrument.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

class SettingsStore;

// The user's related instruments: per source symbol the linked instruments in the order added.
// Every symbol is in stored form, no source links to itself or twice to one symbol, and no
// source has an empty list.
struct InstrumentLinks
{
    QMap<QString, QList<Instrument>> items;

    static const QString preferenceKey;

    QList<Instrument> targets(const QString &source) const { return items.value(source); }
    // Refused for a source or target not in stored form and for a link to itself; a target
    // already linked takes the new name in its old place.
    void add(const Instrument &target, const QString &source);
    // A source left without targets is dropped.
    void remove(const QString &target, const QString &source);

    // Empty links when nothing is stored or it does not decode; stored links that break the
    // rules above come back cleaned.
    static InstrumentLinks load(const SettingsStore &preferences);

    // {"items": {source: [instrument]}}; reading needs "items" (JsonDecodeError otherwise).
    QJsonObject toJson() const;
    static InstrumentLinks fromJson(const QJsonObject &object);

    bool operator==(const InstrumentLinks &) const = default;
};
