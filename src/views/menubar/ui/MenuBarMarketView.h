#pragma once

#include "stores/app/AppChannel.h"
#include "stores/market/MarketServices.h"

#include <QString>
#include <QWidget>
#include <functional>

class AppUpdates;
class MarketStore;
class MenuBarIntradayPanel;
class MenuBarRotationBlock;
class MenuBarSymbolPicker;
class QCheckBox;
class QHBoxLayout;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class QuoteSummary;
class TerminalButton;
class USExtendedButton;

// What the tray popup needs of the application beside the stores.
struct MenuBarEnvironment
{
    // Opens (or raises) the window of an id.
    std::function<void(const QString &id)> openWindow = [](const QString &) {};
    // Ends the application.
    std::function<void()> quit;
    // The chart's loads, clocks and sleep.
    MarketServices services;
    bool development = AppChannel::isDevelopment();
};

// The tray popup's content: the ticker's instrument with its quote and today's chart, the
// rotation through the favourites, the picker that fixes the ticker's instrument, opening the
// main window and quitting. It reads everything from the market store and writes every choice
// there; made anew at each opening, so the rotation list starts collapsed and the picker closed.
// Held lower than its content (a short screen), the part above the picker scrolls; the picker,
// "打开行情窗口" and quitting stay below it.
class MenuBarMarketView final : public QWidget
{
    Q_OBJECT

public:
    // Both stores must outlive the view.
    MenuBarMarketView(MarketStore &store, AppUpdates &updates, MenuBarEnvironment environment = {},
                      QWidget *parent = nullptr);
    ~MenuBarMarketView() override;

    QLabel *title() const { return m_title; }
    QLabel *code() const { return m_code; }
    QuoteSummary *summary() const { return m_summary; }
    QLabel *reference() const { return m_reference; }
    QLabel *status() const { return m_status; }
    QLabel *stamp() const { return m_stamp; }
    QLabel *failure() const { return m_failure; }
    // The comparison button and the star; none without an instrument.
    QWidget *actions() const { return m_actions; }
    USExtendedButton *usButton() const { return m_usButton; }
    MenuBarIntradayPanel *intradayPanel() const { return m_panel; }
    QCheckBox *rotationToggle() const { return m_rotates; }
    MenuBarRotationBlock *rotationBlock() const { return m_rotation; }
    // Everything above the picker.
    QScrollArea *sections() const { return m_sections; }
    MenuBarSymbolPicker *picker() const { return m_picker; }
    TerminalButton *openMarket() const { return m_openMarket; }
    TerminalButton *quitButton() const { return m_quit; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void followInstrument();
    // Opens a window and closes the popup this view sits in.
    void openWindowAndClose(const QString &id);
    void refreshQuote();
    void refreshRotation();

    MarketStore &m_store;
    MenuBarEnvironment m_environment;
    // The symbol the per-instrument parts were made for; empty without an instrument.
    QString m_shownSymbol;
    bool m_made = false;

    QLabel *m_title;
    QLabel *m_code;
    QHBoxLayout *m_header;
    QWidget *m_actions = nullptr;
    QuoteSummary *m_summary;
    QLabel *m_reference;
    QLabel *m_status;
    QLabel *m_stamp;
    QVBoxLayout *m_usSlot;
    USExtendedButton *m_usButton = nullptr;
    QLabel *m_failure;
    QVBoxLayout *m_panelSlot;
    MenuBarIntradayPanel *m_panel = nullptr;
    QCheckBox *m_rotates;
    MenuBarRotationBlock *m_rotation;
    QScrollArea *m_sections;
    MenuBarSymbolPicker *m_picker;
    TerminalButton *m_openMarket;
    TerminalButton *m_quit;
};
