#pragma once

#include <QPalette>

// The one dark palette of the application, menus and tooltips included (there is no
// platform colour-scheme setting to follow).
QPalette terminalPalette();
