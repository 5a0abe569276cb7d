#pragma once

#include "market/instruments/Instrument.h"
#include "views/theme/ui/TerminalButton.h"

#include <QString>
#include <functional>
#include <optional>

class CatalogStore;
class MainContractsStore;
class MarketStore;

// The "关联标的" menu of one instrument: view, jump to and manage its related instruments.
// Not built yet: it shows its title, disabled.
class RelatedInstrumentsButton : public TerminalButton
{
    Q_OBJECT

public:
    RelatedInstrumentsButton(MarketStore &store, CatalogStore &catalog, MainContractsStore &mainContracts,
                             std::function<void(const QString &id)> openWindow, const Instrument &instrument,
                             bool compact = false, bool glassStyle = false,
                             const std::optional<QString> &widgetName = std::nullopt, int widgetWidth = 76,
                             QWidget *parent = nullptr);
};
