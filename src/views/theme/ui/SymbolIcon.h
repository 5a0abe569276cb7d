#pragma once

#include "views/theme/Symbol.h"

#include <QColor>
#include <QIcon>

// A kit symbol as an icon for menus and items, `side` pixels square, sharp at ratios 1 and 2.
QIcon symbolIcon(Symbol symbol, const QColor &colour, int side = 14);
