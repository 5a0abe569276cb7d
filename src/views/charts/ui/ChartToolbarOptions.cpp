/*
 * Builds a row without a parent, so the caller must take ownership of it; adding the menus to its
 * layout makes them children of the row, deleted with it.
 */
#include "views/charts/ui/ChartToolbarOptions.h"

#include "views/charts/ui/ChartVolumeMenu.h"
#include "views/charts/ui/MainIndicatorMenu.h"

#include <QHBoxLayout>
#include <QWidget>

QWidget *chartToolbarOptions(MarketStore &store, bool compact, std::function<void()> openParameters)
{
    auto *options = new QWidget;
    auto *row = new QHBoxLayout(options);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new MainIndicatorMenu(store, compact, std::move(openParameters)));
    row->addWidget(new ChartVolumeMenu(store, compact));
    return options;
}
