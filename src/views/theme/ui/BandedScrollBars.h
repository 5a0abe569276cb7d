#pragma once

class QScrollBar;

// Draws `bar` exactly as the application style does, a band of rows at a time. Qt's raster
// engine splits every fill taller than about a hundred rows across its thread pool and waits for
// it; a tall scroll bar then costs milliseconds of waiting at each change of its range.
void drawInBands(QScrollBar &bar);
