/*
 * Keeps at most one chart panel in the given layout and builds it anew through the stored factory
 * when the selected symbol changes.
 */
#include "views/contracts/ui/SelectedContractPanel.h"

#include "views/panel/ui/ComparisonPanel.h"
#include "views/theme/ui/RetireWidget.h"

#include <QLayout>
#include <utility>

SelectedContractPanel::SelectedContractPanel(Make make) : m_make(std::move(make)) {}

ComparisonPanel *SelectedContractPanel::panel() const
{
    return m_panel;
}

ComparisonPanel *SelectedContractPanel::show(const std::optional<CatalogEntry> &selected, QLayout &side)
{
    // m_symbol counts only while m_panel is set: the pointer turns null if the panel is deleted
    // elsewhere, and the same symbol then gets a new one.
    if (m_panel && selected && m_symbol == selected->instrument.symbol)
        return m_panel;
    if (m_panel) {
        side.removeWidget(m_panel);
        // The click that chose the new contract may come from inside the old panel.
        retireWidget(m_panel);
        m_panel = nullptr;
    }
    if (!selected)
        return nullptr;
    m_panel = m_make(selected->instrument);
    m_symbol = selected->instrument.symbol;
    side.addWidget(m_panel);
    return m_panel;
}
