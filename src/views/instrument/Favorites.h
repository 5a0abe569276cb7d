#pragma once

#include "market/instruments/Instrument.h"

#include <QObject>
#include <QSet>
#include <QString>

// What a favourite star needs of the market store: the favourite symbols, word when they
// change, and the toggle.
class Favorites : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual QSet<QString> favorites() const = 0;
    // Removes a favourite (from its order and every group too) or adds the instrument at the
    // end; with `keepingSelection`, removing the selected instrument leaves it selected.
    virtual void toggle(const Instrument &instrument, bool keepingSelection) = 0;

signals:
    void favoritesChanged();
};
