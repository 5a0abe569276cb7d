#pragma once

#include "market/instruments/CatalogEntry.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class ComparisonPanel;
class QLayout;

// The chart panel of a contract window's selection. A panel is one contract's: another
// selection gets a panel of its own, and no selection none.
class SelectedContractPanel
{
public:
    using Make = std::function<ComparisonPanel *(const Instrument &contract)>;

    explicit SelectedContractPanel(Make make);

    ComparisonPanel *panel() const;
    // Keeps the panel of the selected contract; else retires the panel shown and, with a
    // selection, adds a new one to `side`. The panel shown after, if any.
    ComparisonPanel *show(const std::optional<CatalogEntry> &selected, QLayout &side);

private:
    Make m_make;
    QPointer<ComparisonPanel> m_panel;
    QString m_symbol;
};
