/*
 * Holds one panel for the store's extended-hours instrument, or a prompt while there is none. The
 * store's signal drives follow(), which keeps, replaces or removes the panel, and the constructor
 * calls it once for an instrument that is already set. The favourites object and the services
 * belong to the window and serve one panel after another.
 */
#include "views/menubar/ui/USExtendedWindow.h"

#include "market/theme/Palette.h"
#include "stores/market/MarketStore.h"
#include "views/instrument/USExtendedBadge.h"
#include "views/menubar/ui/USExtendedPanel.h"
#include "views/theme/TerminalTypography.h"
#include "views/theme/ui/DarkSheet.h"
#include "views/theme/ui/PlainLabel.h"

#include <QLabel>
#include <QVBoxLayout>

USExtendedWindow::USExtendedWindow(MarketStore &store, USExtendedPanelModel::Services services, QWidget *parent)
    : QWidget(parent),
      m_store(store),
      m_favorites(store),
      m_services(std::move(services)),
      m_prompt(plainLabel(QStringLiteral("请选择一只美股"), TerminalTypography::body(), Palette::muted()))
{
    setMinimumSize(620, 400);
    setUpDarkSheet(*this, {.font = std::nullopt});
    m_prompt->setAlignment(Qt::AlignCenter);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_prompt);
    connect(&store, &MarketStore::extendedInstrumentChanged, this, &USExtendedWindow::follow);
    follow();
}

// The same stock keeps its panel and the session chosen in it.
void USExtendedWindow::follow()
{
    const auto &instrument = m_store.extendedInstrument();
    if (m_panel && instrument && m_panel->instrument().symbol == instrument->symbol)
        return;
    if (m_panel) {
        // The click that chose the new stock may come from inside this window.
        m_panel->hide();
        // Deletion waits for the event loop; hiding first lets a visible panel's hideEvent() stop
        // its model at once.
        m_panel->deleteLater();
        // The QPointer would stay set until the real deletion, and panel() would return the
        // outgoing panel.
        m_panel = nullptr;
    }
    m_prompt->setVisible(!instrument);
    if (!instrument)
        return;
    const auto quote = extendedQuote(m_store, *instrument);
    // The panel opens in the session of the current extended quote, or in pre-market without one.
    m_panel = new USExtendedPanel(m_store, m_favorites, *instrument, quote ? quote->session : USExtendedSession::pre,
                                  m_services);
    // The panel was created without a parent; the layout makes it a child of this window.
    layout()->addWidget(m_panel);
}
