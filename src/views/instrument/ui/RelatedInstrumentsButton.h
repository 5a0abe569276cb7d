#pragma once

#include "market/instruments/Instrument.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class CatalogStore;
class CompactControlLabel;
class MainContractsStore;
class MarketStore;
class QAbstractButton;
class QMenu;
class RelatedInstrumentsEditor;
class RelatedWidgetLabel;
class TerminalControlLabel;

// The related instruments of one instrument. Full form: a button "关联标的" with the number of
// links that opens the editor. Compact form: a menu that jumps to a link in the main window
// and offers the editor; in glass style its face is the compact monitor's, and with a
// `widgetName` (widget form) the face names the instrument and the menu offers it too.
class RelatedInstrumentsButton : public QWidget
{
    Q_OBJECT

public:
    RelatedInstrumentsButton(MarketStore &store, CatalogStore &catalog, MainContractsStore &mainContracts,
                             std::function<void(const QString &id)> openWindow, const Instrument &instrument,
                             bool compact = false, bool glassStyle = false,
                             const std::optional<QString> &widgetName = std::nullopt, int widgetWidth = 76,
                             QWidget *parent = nullptr);

    // The button the user presses: a kit button in full form, else a menu button.
    QAbstractButton *control() const { return m_control; }
    // The menu of the compact form, filled when it is about to show; none in full form.
    QMenu *menu() const { return m_menu; }
    // One of the faces, by form.
    TerminalControlLabel *controlLabel() const { return m_controlLabel; }
    CompactControlLabel *glassLabel() const { return m_glassLabel; }
    RelatedWidgetLabel *widgetLabel() const { return m_widgetLabel; }
    // The open editor sheet; none while closed.
    RelatedInstrumentsEditor *editor() const;

    // Opens the editor as a sheet over the window, or raises the open one.
    void manage();

private:
    void showLinks();
    void fillMenu();

    MarketStore &m_store;
    CatalogStore &m_catalog;
    MainContractsStore &m_mainContracts;
    std::function<void(const QString &)> m_openWindow;
    const Instrument m_instrument;
    const std::optional<QString> m_widgetName;

    QAbstractButton *m_control = nullptr;
    QMenu *m_menu = nullptr;
    TerminalControlLabel *m_controlLabel = nullptr;
    CompactControlLabel *m_glassLabel = nullptr;
    RelatedWidgetLabel *m_widgetLabel = nullptr;
    QPointer<RelatedInstrumentsEditor> m_editor;
};
