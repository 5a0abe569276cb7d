#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

// The symbol images the kit draws itself, in place of a platform symbol set.
enum class Symbol {
    star,
    starFill,
    magnifyingGlass,
    xmark,
    chevronDown,
    xmarkCircle,
    ruler,
    // Two arrows pointing out to opposite corners: show more.
    arrowsOutward,
    plus,
    chevronRight,
    // Three horizontal bars: a drag handle.
    lines,
    // A down arrow in a circle: a download waits.
    arrowDownCircle,
    // Bulleted lines in a frame: a list window.
    listBulletRectangle,
    // A frame split in four: a grid of charts.
    rectangleSplit2x2,
    // A window with a column along its right edge: show or hide a side column.
    sidebarRight,
    clock,
    // Two chain links: related instruments.
    link,
    // An arrow leaving a square: open in another window.
    arrowUpForwardSquare,
    minusCircle,
    checkmark,
    arrowLeft,
    trash,
    // A warning: an exclamation mark in a triangle.
    exclamationmarkTriangle,
    chevronLeft,
    // A crescent: the night session.
    moon,
    moonFill,
    folder,
    // A folder with a small gear: manage groups.
    folderBadgeGearshape,
    // A frame split into three columns: the grid's column count.
    rectangleSplit3x1,
    // Two arrows pointing in at a bar: collapse to the compact view.
    rectangleCompressVertical,
    // A rising line over two axes: show or hide charts.
    chartXyaxisLine,
    // A push pin: keep a window above the others.
    pin,
    pinFill,
    chevronUp,
    // An "i" in a circle: more about what is shown.
    infoCircle,
};

// Draws `symbol` in `colour`, centred in `frame` and scaled to its shorter side. Drawn again at
// the same size, colour and pixel phase, the image is blended from a cache.
void paintSymbol(QPainter &painter, Symbol symbol, const QRectF &frame, const QColor &colour);
// The same symbol stroked in place, never from the cache.
void strokeSymbol(QPainter &painter, Symbol symbol, const QRectF &frame, const QColor &colour);
