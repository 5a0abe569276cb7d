#pragma once

#include <QString>

class MarketStore;

// The texts of the menu-bar ticker: the instrument's name and change for the item, and the
// accessibility label and tooltip that say the same in one line.
struct MarketStatusLabel
{
    // The quote's name, else the instrument's, else "ORVEL".
    QString name;
    // "! " before the change when the instrument's last quote request got no answer.
    QString change;
    // The tooltip, after "DEV · " in a development build.
    QString accessibleName;
    QString toolTip;

    static MarketStatusLabel of(const MarketStore &store);
};
