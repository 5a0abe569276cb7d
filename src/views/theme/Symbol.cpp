/*
 * Draws small line icons, by strokes or from cached images. `paintSymbol` is the entry that
 * chooses: on a raster painter with at most a translation it asks a per-thread `SymbolImages` for
 * the icon and blends that in, otherwise it calls `strokeSymbol` directly. A missing image is
 * itself made by `strokeSymbol`, so both ways share one set of shapes. These are laid out around
 * the frame's centre in fractions of half its shorter side, which lets them scale with the frame
 * and stay centred in one that is not square.
 */
#include "views/theme/Symbol.h"

#include <QHash>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>
#include <numbers>

namespace {

// Ten corners, 36 degrees apart, alternate between the outer and the inner radius. The first is at
// -90 degrees, which points straight up because y grows downwards; the next is an inner one at -54
// degrees.
QPolygonF starOutline(const QPointF &centre, double outer)
{
    const double inner = outer * 0.45;
    QPolygonF points;
    for (int i = 0; i < 10; ++i) {
        const double radius = i % 2 == 0 ? outer : inner;
        const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        points << centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
    }
    return points;
}

// A disc less a slightly smaller one shifted up and to the right. The bite reaches past the disc's
// edge on that side, so the shape opens there and the body stays at the lower left.
QPainterPath crescent(const QPointF &centre, double radius)
{
    QPainterPath disc;
    disc.addEllipse(centre, radius, radius);
    QPainterPath bite;
    bite.addEllipse(centre + QPointF(radius * 0.55, -radius * 0.45), radius * 0.85, radius * 0.85);
    return disc.subtracted(bite);
}

// Runs clockwise from the bottom left corner, with the tab raised by 0.22 of `half` above the rest
// of the top edge. Closing the path adds the bottom edge and gives its last corner a join instead
// of two line ends.
QPainterPath folderOutline(const QPointF &centre, double half)
{
    const double left = centre.x() - half * 0.9;
    const double right = centre.x() + half * 0.9;
    const double top = centre.y() - half * 0.6;
    const double bottom = centre.y() + half * 0.65;
    QPainterPath path;
    path.moveTo(left, bottom);
    path.lineTo(left, top);
    path.lineTo(left + half * 0.6, top);
    path.lineTo(left + half * 0.8, top + half * 0.22);
    path.lineTo(right, top + half * 0.22);
    path.lineTo(right, bottom);
    path.closeSubpath();
    return path;
}

void drawCross(QPainter &painter, const QPointF &centre, double half)
{
    painter.drawLine(centre + QPointF(-half, -half), centre + QPointF(half, half));
    painter.drawLine(centre + QPointF(-half, half), centre + QPointF(half, -half));
}

} // namespace

// Strokes `symbol` as vector shapes under whatever transform the painter has. It neither reads nor
// fills the image cache, which is why the cache can call it to make its images.
void strokeSymbol(QPainter &painter, Symbol symbol, const QRectF &frame, const QColor &colour)
{
    const double side = std::min(frame.width(), frame.height());
    // An empty frame draws nothing; returning before `save` keeps the painter's state stack
    // balanced.
    if (side <= 0)
        return;
    const QPointF centre = frame.center();
    const double half = side / 2;
    // A tenth of the side, but at least 1 so small icons do not fade: a side of 16 gives 1.6, a
    // side of 8 gives 1 rather than 0.8.
    const double stroke = std::max(1.0, side * 0.1);

    // The matching `restore` after the switch undoes whatever a case does to pen and brush, so
    // cases change them freely but must leave by `break`, not `return`.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Round caps make `drawPoint` a round dot and let lines that are drawn separately meet without
    // a notch.
    QPen pen(colour, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);

    switch (symbol) {
    case Symbol::star:
        // The upper point reaches the full radius but the two lower ones only about 0.81 of it, so
        // the star is moved down a little to look centred. Half a stroke comes off the radius
        // because the pen draws to both sides of the outline.
        painter.drawPolygon(starOutline(centre + QPointF(0, half * 0.06), half - stroke / 2));
        break;
    case Symbol::starFill:
        painter.setBrush(colour);
        painter.drawPolygon(starOutline(centre + QPointF(0, half * 0.06), half - stroke / 2));
        break;
    case Symbol::magnifyingGlass: {
        const double lens = half * 0.62;
        const QPointF lensCentre = centre - QPointF(half * 0.2, half * 0.2);
        painter.drawEllipse(lensCentre, lens, lens);
        // A point on the rim at 45 degrees lies radius / √2 away on each axis; starting the handle
        // there keeps it out of the lens.
        const double diagonal = lens / std::numbers::sqrt2;
        painter.drawLine(lensCentre + QPointF(diagonal, diagonal), centre + QPointF(half, half) * 0.85);
        break;
    }
    case Symbol::xmark:
        drawCross(painter, centre, half * 0.8);
        break;
    case Symbol::chevronDown:
        painter.drawPolyline(QPolygonF{centre + QPointF(-half * 0.8, -half * 0.35), centre + QPointF(0, half * 0.45),
                                       centre + QPointF(half * 0.8, -half * 0.35)});
        break;
    case Symbol::xmarkCircle:
        painter.drawEllipse(centre, half - stroke / 2, half - stroke / 2);
        drawCross(painter, centre, half * 0.35);
        break;
    case Symbol::ruler: {
        // Drawn lying flat around the origin; the turn by -45 degrees is counter-clockwise on
        // screen, so the body rises to the right.
        painter.save();
        painter.translate(centre);
        painter.rotate(-45);
        const QRectF body(-half * 0.95, -half * 0.32, half * 1.9, half * 0.64);
        painter.drawRect(body);
        // Four ticks at the fifths of the length, hanging from one long edge; the first and third
        // are the longer ones.
        for (int tick = 1; tick < 5; ++tick) {
            const double x = body.left() + body.width() * tick / 5;
            painter.drawLine(QPointF(x, body.top()), QPointF(x, body.top() + body.height() * (tick % 2 ? 0.45 : 0.3)));
        }
        painter.restore();
        break;
    }
    case Symbol::arrowsOutward: {
        const double far = half * 0.85;
        const double head = half * 0.45;
        // The two arrows mirror each other through the centre: the head's legs are added to the
        // upper left tip and subtracted from the lower right one, so both point back inwards.
        const QPointF upperLeft = centre + QPointF(-far, -far);
        const QPointF lowerRight = centre + QPointF(far, far);
        painter.drawLine(centre + QPointF(-half * 0.1, -half * 0.1), upperLeft);
        painter.drawPolyline(QPolygonF{upperLeft + QPointF(head, 0), upperLeft, upperLeft + QPointF(0, head)});
        painter.drawLine(centre + QPointF(half * 0.1, half * 0.1), lowerRight);
        painter.drawPolyline(QPolygonF{lowerRight - QPointF(head, 0), lowerRight, lowerRight - QPointF(0, head)});
        break;
    }
    case Symbol::plus:
        painter.drawLine(centre + QPointF(-half * 0.8, 0), centre + QPointF(half * 0.8, 0));
        painter.drawLine(centre + QPointF(0, -half * 0.8), centre + QPointF(0, half * 0.8));
        break;
    case Symbol::chevronRight:
        painter.drawPolyline(QPolygonF{centre + QPointF(-half * 0.35, -half * 0.8), centre + QPointF(half * 0.45, 0),
                                       centre + QPointF(-half * 0.35, half * 0.8)});
        break;
    case Symbol::lines:
        for (const double y : {-0.6, 0.0, 0.6})
            painter.drawLine(centre + QPointF(-half * 0.85, half * y), centre + QPointF(half * 0.85, half * y));
        break;
    case Symbol::arrowDownCircle:
        painter.drawEllipse(centre, half - stroke / 2, half - stroke / 2);
        painter.drawLine(centre + QPointF(0, -half * 0.45), centre + QPointF(0, half * 0.45));
        painter.drawPolyline(QPolygonF{centre + QPointF(-half * 0.3, half * 0.15), centre + QPointF(0, half * 0.45),
                                       centre + QPointF(half * 0.3, half * 0.15)});
        break;
    case Symbol::listBulletRectangle: {
        // The box is as wide as the shorter side and three quarters as high, inset by half a
        // stroke. For a side of 20 the stroke is 2, the box 18 by 13, and the stroke's outer edge
        // spans the full 20.
        const QRectF box(centre - QPointF(half, half * 0.75) + QPointF(stroke / 2, stroke / 2),
                         QSizeF(side - stroke, half * 1.5 - stroke));
        painter.drawRoundedRect(box, stroke, stroke);
        for (const double row : {-0.3, 0.0, 0.3}) {
            const double y = centre.y() + half * row;
            // A single point drawn with the round pen: a bullet one stroke across.
            painter.drawPoint(QPointF(centre.x() - half * 0.5, y));
            painter.drawLine(QPointF(centre.x() - half * 0.25, y), QPointF(centre.x() + half * 0.55, y));
        }
        break;
    }
    case Symbol::rectangleSplit2x2: {
        const QRectF box(frame.topLeft() + QPointF(stroke / 2, stroke / 2), QSizeF(side - stroke, side - stroke));
        // `box` only lends its size. Placed at the frame's top left, it would sit off centre in a
        // frame that is not square.
        const QRectF square(centre - QPointF(box.width() / 2, box.height() / 2), box.size());
        painter.drawRoundedRect(square, stroke, stroke);
        painter.drawLine(QPointF(centre.x(), square.top()), QPointF(centre.x(), square.bottom()));
        painter.drawLine(QPointF(square.left(), centre.y()), QPointF(square.right(), centre.y()));
        break;
    }
    case Symbol::sidebarRight: {
        const QRectF window(centre.x() - half + stroke / 2, centre.y() - half * 0.75, side - stroke, half * 1.5);
        painter.drawRoundedRect(window, half * 0.15, half * 0.15);
        // The divider leaves 35 % of the width as the right-hand pane.
        const double edge = window.left() + window.width() * 0.65;
        painter.drawLine(QPointF(edge, window.top()), QPointF(edge, window.bottom()));
        break;
    }
    case Symbol::clock:
        painter.drawEllipse(centre, half - stroke / 2, half - stroke / 2);
        // Both hands are one polyline through the centre, so they share a join there; they point
        // to twelve and three.
        painter.drawPolyline(QPolygonF{centre + QPointF(0, -half * 0.55), centre, centre + QPointF(half * 0.4, 0)});
        break;
    case Symbol::link: {
        painter.save();
        painter.translate(centre);
        painter.rotate(-45);
        // Two pills on one slanted axis, the first from -0.95 to 0.15 of `half` and the second
        // from -0.15 to 0.95, so they overlap by 0.3 in the middle. A corner radius of half the
        // height makes their ends semicircles.
        const QSizeF ring(half * 1.1, half * 0.62);
        painter.drawRoundedRect(QRectF(QPointF(-half * 0.95, -ring.height() / 2), ring), ring.height() / 2,
                                ring.height() / 2);
        painter.drawRoundedRect(QRectF(QPointF(half * 0.95 - ring.width(), -ring.height() / 2), ring),
                                ring.height() / 2, ring.height() / 2);
        painter.restore();
        break;
    }
    case Symbol::arrowUpForwardSquare: {
        const QRectF box(centre - QPointF(half, half) + QPointF(stroke / 2, stroke / 2),
                         QSizeF(side - stroke, side - stroke));
        painter.drawRoundedRect(box, half * 0.2, half * 0.2);
        // The shaft ends at the tip, and the head's legs run left and down from it, which makes
        // the arrow point to the upper right.
        const QPointF tip = centre + QPointF(half * 0.4, -half * 0.4);
        painter.drawLine(centre + QPointF(-half * 0.35, half * 0.35), tip);
        painter.drawPolyline(QPolygonF{tip + QPointF(-half * 0.45, 0), tip, tip + QPointF(0, half * 0.45)});
        break;
    }
    case Symbol::minusCircle:
        painter.drawEllipse(centre, half - stroke / 2, half - stroke / 2);
        painter.drawLine(centre + QPointF(-half * 0.45, 0), centre + QPointF(half * 0.45, 0));
        break;
    case Symbol::checkmark:
        painter.drawPolyline(QPolygonF{centre + QPointF(-half * 0.8, 0), centre + QPointF(-half * 0.25, half * 0.6),
                                       centre + QPointF(half * 0.8, -half * 0.6)});
        break;
    case Symbol::arrowLeft:
        painter.drawLine(centre + QPointF(-half * 0.8, 0), centre + QPointF(half * 0.8, 0));
        painter.drawPolyline(QPolygonF{centre + QPointF(-half * 0.2, -half * 0.6), centre + QPointF(-half * 0.8, 0),
                                       centre + QPointF(-half * 0.2, half * 0.6)});
        break;
    case Symbol::chevronUp:
        painter.drawPolyline(QPolygonF{centre + QPointF(-half * 0.8, half * 0.35), centre + QPointF(0, -half * 0.45),
                                       centre + QPointF(half * 0.8, half * 0.35)});
        break;
    case Symbol::infoCircle:
        painter.drawEllipse(centre, half - stroke / 2, half - stroke / 2);
        painter.drawLine(centre + QPointF(0, -half * 0.05), centre + QPointF(0, half * 0.45));
        // The dot is filled without a pen, since an outline would add half a stroke to its radius.
        // Nothing is drawn after it, so the pen need not be set again.
        painter.setBrush(colour);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(centre + QPointF(0, -half * 0.38), stroke * 0.7, stroke * 0.7);
        break;
    case Symbol::trash: {
        // An offset from the centre, not a coordinate: the lid's line, the handle's feet and the
        // upper ends of the tapering body all sit at this height.
        const double top = -half * 0.55;
        painter.drawLine(centre + QPointF(-half * 0.85, top), centre + QPointF(half * 0.85, top));
        painter.drawPolyline(QPolygonF{centre + QPointF(-half * 0.3, top), centre + QPointF(-half * 0.3, -half * 0.85),
                                       centre + QPointF(half * 0.3, -half * 0.85), centre + QPointF(half * 0.3, top)});
        painter.drawPolyline(QPolygonF{centre + QPointF(-half * 0.65, top), centre + QPointF(-half * 0.5, half * 0.9),
                                       centre + QPointF(half * 0.5, half * 0.9), centre + QPointF(half * 0.65, top)});
        painter.drawLine(centre + QPointF(-half * 0.15, -half * 0.2), centre + QPointF(-half * 0.15, half * 0.55));
        painter.drawLine(centre + QPointF(half * 0.15, -half * 0.2), centre + QPointF(half * 0.15, half * 0.55));
        break;
    }
    case Symbol::exclamationmarkTriangle: {
        // The corners stay a stroke inside the frame.
        const double wide = half - stroke;
        painter.drawPolygon(QPolygonF{centre + QPointF(0, -half * 0.8), centre + QPointF(wide, half * 0.75),
                                      centre + QPointF(-wide, half * 0.75)});
        painter.drawLine(centre + QPointF(0, -half * 0.35), centre + QPointF(0, half * 0.2));
        painter.setBrush(colour);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(centre + QPointF(0, half * 0.5), stroke * 0.6, stroke * 0.6);
        break;
    }
    case Symbol::chevronLeft:
        painter.drawPolyline(QPolygonF{centre + QPointF(half * 0.35, -half * 0.8), centre + QPointF(-half * 0.45, 0),
                                       centre + QPointF(half * 0.35, half * 0.8)});
        break;
    case Symbol::moon:
        painter.drawPath(crescent(centre, half - stroke / 2));
        break;
    case Symbol::moonFill:
        // The outline is still stroked around the fill, so this has the same outer edge as the
        // unfilled moon.
        painter.setBrush(colour);
        painter.drawPath(crescent(centre, half - stroke / 2));
        break;
    case Symbol::folder:
        painter.drawPath(folderOutline(centre, half));
        break;
    case Symbol::folderBadgeGearshape: {
        // A gear at the lower right, the folder's outline kept clear of it.
        const QPointF gear = centre + QPointF(half * 0.55, half * 0.55);
        const double ring = half * 0.28;
        // The clip is the frame with a round hole at the gear. The hole's radius is 1.7 times the
        // ring's, a little more than the 1.45 at which the lines of the teeth end.
        QPainterPath outside;
        outside.addRect(frame);
        QPainterPath gap;
        gap.addEllipse(gear, ring * 1.7, ring * 1.7);
        painter.save();
        // Intersecting keeps a clip the caller has set. The inner `restore` has to come before the
        // gear is drawn, as the gear lies in the hole and would be clipped away.
        painter.setClipPath(outside.subtracted(gap), Qt::IntersectClip);
        painter.drawPath(folderOutline(centre - QPointF(half * 0.1, half * 0.1), half * 0.85));
        painter.restore();
        painter.drawEllipse(gear, ring, ring);
        for (int tooth = 0; tooth < 4; ++tooth) {
            // Starts at 45 degrees in steps of 90, so the four teeth stand on the diagonals.
            const double angle = tooth * std::numbers::pi / 2 + std::numbers::pi / 4;
            const QPointF direction(std::cos(angle), std::sin(angle));
            painter.drawLine(gear + direction * ring, gear + direction * ring * 1.45);
        }
        break;
    }
    case Symbol::rectangleSplit3x1: {
        const QRectF box(centre.x() - half + stroke / 2, centre.y() - half * 0.7, side - stroke, half * 1.4);
        painter.drawRoundedRect(box, half * 0.15, half * 0.15);
        // Two upright lines at a third and two thirds of the width make three columns.
        for (const double third : {1.0 / 3, 2.0 / 3}) {
            const double x = box.left() + box.width() * third;
            painter.drawLine(QPointF(x, box.top()), QPointF(x, box.bottom()));
        }
        break;
    }
    case Symbol::rectangleCompressVertical:
        painter.drawLine(centre + QPointF(-half * 0.9, 0), centre + QPointF(half * 0.9, 0));
        // One arrow above the middle line and one below: `sign` flips every vertical offset, so
        // both tips stop 0.25 of `half` short of the line and point at it.
        for (const double sign : {-1.0, 1.0}) {
            const QPointF tip = centre + QPointF(0, sign * half * 0.25);
            painter.drawLine(centre + QPointF(0, sign * half * 0.9), tip);
            painter.drawPolyline(QPolygonF{tip + QPointF(-half * 0.35, sign * half * 0.35), tip,
                                           tip + QPointF(half * 0.35, sign * half * 0.35)});
        }
        break;
    case Symbol::chartXyaxisLine:
        painter.drawPolyline(QPolygonF{centre + QPointF(-half * 0.85, -half * 0.85), centre + QPointF(-half * 0.85, half * 0.85),
                                       centre + QPointF(half * 0.85, half * 0.85)});
        painter.drawPolyline(QPolygonF{centre + QPointF(-half * 0.5, half * 0.35), centre + QPointF(-half * 0.1, -half * 0.15),
                                       centre + QPointF(half * 0.2, half * 0.15), centre + QPointF(half * 0.75, -half * 0.5)});
        break;
    case Symbol::pin:
    case Symbol::pinFill: {
        // A round head on a short shaft, leaning to the right.
        painter.save();
        painter.translate(centre);
        // A positive angle turns clockwise on screen, which tips the head to the right.
        painter.rotate(35);
        // Set after the inner `save`. Only the head takes the fill, as the bar and the shaft are
        // plain lines.
        if (symbol == Symbol::pinFill)
            painter.setBrush(colour);
        const QRectF head(-half * 0.3, -half * 0.8, half * 0.6, half * 0.7);
        painter.drawRoundedRect(head, half * 0.15, half * 0.15);
        painter.drawLine(QPointF(-half * 0.5, -half * 0.1), QPointF(half * 0.5, -half * 0.1));
        painter.drawLine(QPointF(0, -half * 0.1), QPointF(0, half * 0.8));
        painter.restore();
        break;
    }
    }
    painter.restore();
}

namespace {

// Stroking a symbol costs tens of microseconds; rows and toolbars draw the same few over and over.
// Drawn once onto a clear image at the same device-pixel phase and blended at a whole-pixel
// offset, a symbol gives the pixels of the strokes but for a level of rounding on soft edges.
class SymbolImages
{
public:
    // Gives the image for these exact values, drawing it on first use. The reference points into
    // the hash, where a later insertion or the clearing may invalidate it, so use it before asking
    // for another image. `phase` is the fraction of a pixel, from 0 up to 1 on each axis, by which
    // the frame's corner lies past a whole pixel.
    const QImage &image(Symbol symbol, const QSizeF &size, const QPointF &phase, const QColor &colour)
    {
        const Key key{symbol, size.width(), size.height(), phase.x(), phase.y(), quint64(colour.rgba64())};
        if (const auto found = m_images.constFind(key); found != m_images.cend())
            return *found;
        // Past this many the callers draw ever-new sizes or colours: start again.
        if (m_images.size() >= 256)
            m_images.clear();
        // Rounded up after adding the phase, so a shifted symbol still fits: size 16 at phase 0.25
        // needs 17 pixels, and with the margin on both sides the image is 21 wide.
        QImage image(int(std::ceil(phase.x() + size.width())) + 2 * margin,
                     int(std::ceil(phase.y() + size.height())) + 2 * margin, QImage::Format_ARGB32_Premultiplied);
        // A new `QImage` has undefined pixels, which would show around the strokes.
        image.fill(Qt::transparent);
        {
            // The block ends the painter before the image is copied into the hash.
            QPainter painter(&image);
            // Must be `strokeSymbol`: `paintSymbol` would find a plain raster painter here and
            // come back to this method for the image still being made.
            strokeSymbol(painter, symbol, QRectF(QPointF(margin, margin) + phase, size), colour);
        }
        return *m_images.insert(key, image);
    }

    // Ink may stray a little outside the frame (round caps).
    static constexpr int margin = 2;

private:
    // All that the pixels depend on. Sizes and phases are compared exactly, so the same icon at
    // another sub-pixel position gets its own image; the colour includes its alpha. Something new
    // that changes the drawing belongs in here and in `qHash`, or the cache returns the wrong
    // picture.
    struct Key
    {
        Symbol symbol;
        double width, height, x, y;
        quint64 colour;
        bool operator==(const Key &) const = default;
        friend size_t qHash(const Key &key, size_t seed = 0)
        {
            return qHashMulti(seed, int(key.symbol), key.width, key.height, key.x, key.y, key.colour);
        }
    };
    // Owned by one thread's `SymbolImages`, so it is used without a lock.
    QHash<Key, QImage> m_images;
};

} // namespace

// Paints `symbol` in `frame`, from the cache where a copied image can stand in for the strokes.
// Either way the painter's state ends up as it was.
void paintSymbol(QPainter &painter, Symbol symbol, const QRectF &frame, const QColor &colour)
{
    const QTransform toDevice = painter.deviceTransform();
    // Transform types are ordered by complexity, so anything above a translation scales, turns or
    // shears and would resample the image. An empty frame goes to `strokeSymbol` too, which draws
    // nothing. The engine is tested for null before its type is read.
    if (frame.isEmpty() || toDevice.type() > QTransform::TxTranslate || painter.opacity() != 1.0 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver || !painter.paintEngine() ||
        painter.paintEngine()->type() != QPaintEngine::Raster) {
        strokeSymbol(painter, symbol, frame, colour);
        return;
    }
    const QPointF corner = toDevice.map(frame.topLeft());
    // Floor rather than a cast, which rounds towards zero: a corner at -0.25 gives -1 and a phase
    // of 0.75, never a negative phase.
    const QPoint whole(int(std::floor(corner.x())), int(std::floor(corner.y())));
    thread_local SymbolImages images;
    const QImage &image = images.image(symbol, frame.size(), corner - whole, colour);
    painter.save();
    painter.resetTransform();
    // What remains after the reset is the device's own mapping. If it scales and the caller's
    // transform had cancelled that, the image would now be stretched, so the symbol is stroked
    // instead, once `restore` has brought the caller's transform back.
    const QTransform base = painter.deviceTransform();
    if (base.type() > QTransform::TxTranslate) {
        painter.restore();
        strokeSymbol(painter, symbol, frame, colour);
        return;
    }
    // Steps back over the margin: for a corner at 10.25 the image goes to 8, and the frame inside
    // it starts at 2.25, which lands on 10.25 again.
    const QPoint at = whole - QPoint(SymbolImages::margin, SymbolImages::margin);
    // The painter will add the base translation itself, so it is taken off first to hit the whole
    // device pixel.
    painter.drawImage(QPointF(at.x() - base.dx(), at.y() - base.dy()), image);
    painter.restore();
}
