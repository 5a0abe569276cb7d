#pragma once

#include "views/theme/ui/TerminalMenuButton.h"

#include <QList>
#include <functional>

class MarketStore;
class QAction;

// Chooses the indicator drawn over every candle chart and opens the indicator settings,
// which the host presents. The face shows the indicator in force.
class MainIndicatorMenu : public TerminalMenuButton
{
    Q_OBJECT

public:
    // `compact` (the monitor's panels) changes nothing in the menu.
    MainIndicatorMenu(MarketStore &store, bool compact, std::function<void()> openParameters,
                      QWidget *parent = nullptr);

    // One per indicator in order, checkable and exclusive.
    const QList<QAction *> &choices() const { return m_choices; }
    QAction *parametersAction() const { return m_parameters; }

private:
    void follow();

    MarketStore &m_store;
    QList<QAction *> m_choices;
    QAction *m_parameters;
};
