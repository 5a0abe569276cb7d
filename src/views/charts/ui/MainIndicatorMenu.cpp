/*
 * Fills a menu button with one checkable action per main indicator and one action that opens the
 * settings. A click goes to the store, and follow() re-reads the store on its settings signals to
 * update the face and the check marks, so changes made elsewhere show up too.
 */
#include "views/charts/ui/MainIndicatorMenu.h"

#include "stores/market/MarketStore.h"
#include "views/charts/IndicatorMenus.h"
#include "views/theme/ui/TerminalControlLabel.h"

#include <QActionGroup>
#include <QMenu>

MainIndicatorMenu::MainIndicatorMenu(MarketStore &store, bool, std::function<void()> openParameters,
                                     QWidget *parent)
    : TerminalMenuButton(parent)
    , m_store(store)
{
    setToolTip(IndicatorMenus::mainIndicatorToolTip());
    menu()->addSection(QStringLiteral("主图指标"));
    auto *group = new QActionGroup(this);
    group->setExclusive(true);
    for (const MainIndicator indicator : MainIndicators::allCases()) {
        QAction *action = menu()->addAction(MainIndicators::rawValue(indicator));
        action->setCheckable(true);
        group->addAction(action);
        // triggered fires on a user's choice but not on setChecked(), so follow() can move the
        // check mark without writing back to the store.
        connect(action, &QAction::triggered, this, [this, indicator] { m_store.selectMainIndicator(indicator); });
        m_choices.append(action);
    }
    menu()->addSeparator();
    m_parameters = menu()->addAction(QStringLiteral("指标参数…"));
    connect(m_parameters, &QAction::triggered, this, [open = std::move(openParameters)] {
        // An empty callback is allowed; the action then does nothing.
        if (open)
            open();
    });
    connect(&m_store, &MarketStore::maSettingsChanged, this, &MainIndicatorMenu::follow);
    connect(&m_store, &MarketStore::indicatorSettingsChanged, this, &MainIndicatorMenu::follow);
    follow();
}

void MainIndicatorMenu::follow()
{
    const MainIndicator current = m_store.mainIndicator();
    face()->setTitle(IndicatorMenus::mainIndicatorTitle(current));
    setAccessibleName(IndicatorMenus::mainIndicatorAccessibleName(current));
    const QList<MainIndicator> &all = MainIndicators::allCases();
    // m_choices was filled from the same list in the same order, so index i matches in both.
    for (qsizetype i = 0; i < all.size(); ++i)
        m_choices[i]->setChecked(all[i] == current);
    // The new title may be wider or narrower, so the surrounding layout has to ask for the size
    // again.
    updateGeometry();
}
