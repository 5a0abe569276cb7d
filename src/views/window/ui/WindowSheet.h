#pragma once

class QWidget;

// Whether `window` shows a sheet: a visible dialog window that it or one of its widgets owns.
// Window-level keys and clicks leave such a window alone.
bool showsSheet(const QWidget *window);
