/*
 * Hides the widget first and then queues its deletion, because deleteLater() alone leaves it
 * showing until the event loop runs.
 */
#include "views/theme/ui/RetireWidget.h"

#include <QWidget>

void retireWidget(QWidget *widget)
{
    if (!widget)
        return;
    widget->hide();
    widget->deleteLater();
}
