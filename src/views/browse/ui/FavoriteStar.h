#pragma once

#include <QRect>

class QPainter;

// The favourite star that rows of catalog entries paint: filled in the accent for a
// favourite, an outline in the muted colour otherwise, 16 high, centred in `frame`.
void paintFavoriteStar(QPainter &painter, const QRect &frame, bool favorite);
