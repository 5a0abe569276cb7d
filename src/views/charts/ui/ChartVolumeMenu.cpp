/*
 * Offers showing and hiding as an exclusive pair of checkable actions. A trigger writes the choice
 * to the store, and follow reads the setting back into the title, accessible name and check marks,
 * so a change announced by the store from elsewhere reaches this menu too.
 */
#include "views/charts/ui/ChartVolumeMenu.h"

#include "stores/market/MarketStore.h"
#include "views/charts/IndicatorMenus.h"
#include "views/theme/ui/TerminalControlLabel.h"

#include <QActionGroup>
#include <QMenu>

ChartVolumeMenu::ChartVolumeMenu(MarketStore &store, bool, QWidget *parent)
    : TerminalMenuButton(parent)
    , m_store(store)
{
    setToolTip(IndicatorMenus::volumeToolTip());
    menu()->addSection(QStringLiteral("成交量图"));
    auto *group = new QActionGroup(this);
    group->setExclusive(true);
    const auto add = [this, group](bool shown) {
        QAction *action = menu()->addAction(IndicatorMenus::volumeChoice(shown));
        action->setCheckable(true);
        group->addAction(action);
        // setChecked() does not emit triggered, so the check marks set in follow never write back
        // to the store.
        connect(action, &QAction::triggered, this, [this, shown] { m_store.setChartVolume(shown); });
        return action;
    };
    m_show = add(true);
    m_hide = add(false);
    connect(&m_store, &MarketStore::indicatorSettingsChanged, this, &ChartVolumeMenu::follow);
    follow();
}

void ChartVolumeMenu::follow()
{
    const bool shown = m_store.indicatorSettings().volume;
    face()->setTitle(IndicatorMenus::volumeTitle(shown));
    setAccessibleName(IndicatorMenus::volumeAccessibleName(shown));
    m_show->setChecked(shown);
    m_hide->setChecked(!shown);
    // The new title may need another width, so the layout is told to ask again.
    updateGeometry();
}
