#pragma once

#include "sources/indicators/MainIndicator.h"

#include <QString>

// Faces and labels of the main-indicator and volume menus.
namespace IndicatorMenus {

QString mainIndicatorTitle(MainIndicator indicator);
QString mainIndicatorAccessibleName(MainIndicator indicator);
QString mainIndicatorToolTip();
QString volumeTitle(bool shown);
QString volumeChoice(bool shown);
QString volumeAccessibleName(bool shown);
QString volumeToolTip();

} // namespace IndicatorMenus
