/*
 * Builds a progress bar whose 0 to 0 range makes Qt show it as busy; it has no parent until the
 * caller gives it one.
 */
#include "views/theme/ui/BusySpinner.h"

#include <QProgressBar>

QProgressBar *busySpinner(int width)
{
    auto *bar = new QProgressBar;
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedSize(width, 4);
    return bar;
}
