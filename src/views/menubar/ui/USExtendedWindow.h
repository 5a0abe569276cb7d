#pragma once

#include "views/instrument/MarketFavorites.h"
#include "views/menubar/USExtendedPanelModel.h"
#include "views/menubar/ui/USExtendedPanel.h"

#include <QPointer>
#include <QWidget>

class QLabel;

// The content of the window "us-extended": the panel of the store's extended-hours
// instrument, a new panel for every other stock chosen, or a prompt before any is chosen.
class USExtendedWindow : public QWidget
{
    Q_OBJECT

public:
    // `store` must outlive the window.
    explicit USExtendedWindow(MarketStore &store, USExtendedPanelModel::Services services = {},
                              QWidget *parent = nullptr);

    USExtendedPanel *panel() const { return m_panel; }
    QLabel *prompt() const { return m_prompt; }

private:
    void follow();

    MarketStore &m_store;
    MarketFavorites m_favorites;
    USExtendedPanelModel::Services m_services;
    QLabel *m_prompt;
    QPointer<USExtendedPanel> m_panel;
};
