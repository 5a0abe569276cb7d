/*
 * Renders the compact widgets and reads pixels back, along with sizes and texts. The quote row
 * must pass through its narrower forms as it loses width, the label must show the right plate for
 * its state, and the button must hand hovering on to the label inside it and dim its face while
 * pressed. Many theme colours are translucent, so expected values are made by laying them over the
 * background or the plate with over(). That relies on initTestCase installing the palette before
 * any widget is drawn.
 */
#include "market/theme/Palette.h"
#include "views/theme/LimitUpPrice.h"
#include "views/theme/LiteralText.h"
#include "views/theme/Opacity.h"
#include "views/theme/TerminalPalette.h"
#include "views/theme/ui/CompactControlLabel.h"
#include "views/theme/ui/CompactMonitorButton.h"
#include "views/theme/ui/CompactQuoteRow.h"
#include "views/theme/ui/ShortcutHint.h"

#include "Pixels.h"

#include <QApplication>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

// The texts shorten to +1.23万% and 11.11万. limitUp changes the price alone, which is then white on
// a red box; the change is red either way.
CompactQuoteRow::Fields risingQuote(bool limitUp)
{
    // Both numbers abbreviate, so every candidate is narrower than the one before it.
    return {{QStringLiteral("+12345.60%"), QStringLiteral("111111.11"), 12345.6, 111111.11}, Palette::red(), limitUp};
}

// A face that is white all over, so its opacity reads off any pixel.
class WhiteFace : public QWidget
{
public:
    // A fixed size lets the test name a point that is surely on the face: (15, 11) is its middle.
    WhiteFace() { setFixedSize(30, 22); }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), Qt::white); }
};

// Sends the event straight to the widget, so the result does not depend on where the real pointer
// is or on a window system delivering it.
void hover(QWidget &widget)
{
    QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), QPointF(3, 3));
    QCoreApplication::sendEvent(&widget, &enter);
}

// Inside the plate, left of the content: only the fill shows there.
const QPoint platePixel(2, 11);
// On the plate's left edge, where the outline is stroked.
const QPoint edgePixel(0, 11);

} // namespace

class TestCompactControls : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setPalette(terminalPalette()); }

    void quoteRowTakesTheWholeWidthOfOneLine()
    {
        QWidget window;
        auto *layout = new QHBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *row = new CompactQuoteRow(risingQuote(false), &window);
        layout->addWidget(row);
        window.resize(400, 60);
        window.show();
        QCOMPARE(row->width(), 400);
        // The window is 60 high, so a height of 22 shows that the row does not stretch with its
        // layout.
        QCOMPARE(row->height(), 22);
        const CompactQuoteRow::Line line = row->line();
        QCOMPARE(line.candidate, 0);
        QCOMPARE(line.changeBox.left(), 0.0);
        QVERIFY(line.changeBox.top() >= 0 && line.changeBox.bottom() <= 22);
        // Tooltip and name keep the full texts whatever the line shows.
        QCOMPARE(row->toolTip(), literalToolTip(QStringLiteral("涨跌幅 +12345.60% · 现价 111111.11")));
        QCOMPARE(row->accessibleName(), QStringLiteral("涨跌幅 +12345.60%，现价 111111.11"));

        const QImage image = snapshot(*row);
        // The change must really be painted in the box that line() reports, not only be laid out
        // there.
        QVERIFY(containsColour(image, line.changeBox.toAlignedRect(), Palette::red(), 6));
    }

    void quoteRowFallsBackThroughEveryCandidate_data()
    {
        QTest::addColumn<bool>("limitUp");
        QTest::newRow("at the upper limit") << true;
        QTest::newRow("below it") << false;
    }

    void quoteRowFallsBackThroughEveryCandidate()
    {
        QFETCH(bool, limitUp);
        CompactQuoteRow row(risingQuote(limitUp));
        row.show();
        QSet<int> seen;
        // Narrows one pixel at a time, so no candidate is missed however few widths it covers.
        for (int width = row.sizeHint().width(); width >= 20; --width) {
            row.resize(width, 22);
            const CompactQuoteRow::Line line = row.line();
            // Each candidate is checked once, at the first and so widest width that brings it up.
            if (seen.contains(line.candidate))
                continue;
            seen.insert(line.candidate);
            // Never wider than the row, but for the last at half size.
            if (line.scale > 0.5)
                QVERIFY2(line.priceBox.right() <= width, qPrintable(QString::number(width)));
            // The first two keep the full price; from the third on it is shortened.
            QCOMPARE(line.texts.price, line.candidate < 2 ? QStringLiteral("111111.11") : QStringLiteral("11.11万"));

            const QImage image = snapshot(row);
            const QRect box = line.priceBox.toAlignedRect();
            // Leaves a free pixel to the left, above and below within the 22 rows, so the probes
            // just outside the box stay on the image.
            QVERIFY(box.left() > 0 && box.top() > 0 && box.bottom() < 21);
            const QString where = QStringLiteral("candidate %1").arg(line.candidate);
            if (limitUp) {
                // The red hugs the text: from its top-left to its bottom-right corner, no further.
                QVERIFY2(near(image.pixelColor(box.topLeft()), limitUpRed()), qPrintable(where));
                QVERIFY2(near(image.pixelColor(box.bottomRight()), limitUpRed()), qPrintable(where));
                // From here on, one pixel beyond each side and halfway along it, the red must have
                // stopped.
                QVERIFY2(!near(image.pixelColor(box.left() - 1, box.center().y()), limitUpRed(), 30),
                         qPrintable(where));
                // On the right the box may reach the end of the row, where there is no pixel left
                // to probe.
                if (box.right() + 1 < width)
                    QVERIFY2(!near(image.pixelColor(box.right() + 1, box.center().y()), limitUpRed(), 30),
                             qPrintable(where));
                QVERIFY2(!near(image.pixelColor(box.center().x(), box.top() - 1), limitUpRed(), 30),
                         qPrintable(where));
                QVERIFY2(!near(image.pixelColor(box.center().x(), box.bottom() + 1), limitUpRed(), 30),
                         qPrintable(where));
            } else {
                // The change is red; the price has no box.
                QVERIFY2(!containsColour(image, box, limitUpRed(), 30), qPrintable(where));
            }
            if (line.candidate == 0) {
                // The stems of "1" cover whole pixels at full size.
                const QColor price = limitUp ? QColor(Qt::white) : over(white(0.78), Palette::bg());
                // Without the red box the price is white at 0.78 blended over the background, and
                // the text is the brightest thing in its box.
                QCOMPARE_COLOUR(brightest(image, box), price);
            }
        }
        // Fails if any form was jumped over on the way down to 20 pixels.
        QCOMPARE(seen, (QSet<int>{0, 1, 2, 3, 4}));
        // Short of room the last shrinks, down to half size.
        QCOMPARE(row.line().candidate, 4);
        QCOMPARE(row.line().scale, 0.5);
    }

    void controlLabelPlates_data()
    {
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("segmented");
        QTest::addColumn<bool>("hovered");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QColor>("border");
        QTest::addColumn<QColor>("text");
        const QColor accentFill = faded(Palette::accent(), 0.11);
        const QColor accentBorder = faded(Palette::accent(), 0.2);
        QTest::newRow("at rest") << false << false << false << white(0.035) << white(0.08) << white(0.88);
        // Hovering raises only the fill, from 0.035 to 0.085; outline and text stay as at rest.
        QTest::newRow("hovered") << false << false << true << white(0.085) << white(0.08) << white(0.88);
        QTest::newRow("active") << true << false << false << accentFill << accentBorder << Palette::accent();
        QTest::newRow("active ignores hovering") << true << false << true << accentFill << accentBorder
                                                 << Palette::accent();
        QTest::newRow("active in a group") << true << true << false << accentFill << accentBorder
                                           << Palette::accent();
        // A label in a group has no plate of its own at rest: fill and outline are both fully
        // transparent.
        QTest::newRow("in a group at rest") << false << true << false << white(0) << white(0) << white(0.88);
        // Hovering brings the fill back, but not the outline.
        QTest::newRow("in a group hovered") << false << true << true << white(0.085) << white(0) << white(0.88);
    }

    void controlLabelPlates()
    {
        QFETCH(bool, active);
        QFETCH(bool, segmented);
        QFETCH(bool, hovered);
        QFETCH(QColor, fill);
        QFETCH(QColor, border);
        QFETCH(QColor, text);
        // Latin stems cover whole pixels, so the text colour shows nearly unblended somewhere.
        const QString title = QStringLiteral("HIL");
        CompactControlLabel label({.title = title, .active = active, .segmented = segmented});
        label.show();
        if (hovered)
            hover(label);
        QCOMPARE(label.height(), 22);
        const QImage image = snapshot(label);
        // The fill lies on the window's background, while outline and text lie on the fill, so
        // their colours are blended over this one.
        const QColor filled = over(fill, Palette::bg());
        QCOMPARE_COLOUR(image.pixelColor(platePixel), filled);
        // The half-point outline tints the edge pixel part of the way towards it.
        const QColor edge = image.pixelColor(edgePixel);
        const QColor fullOutline = over(border, filled);
        // Without an outline the edge must match the fill; the other branch would demand a
        // difference that is not there.
        if (border.alpha() == 0) {
            QCOMPARE_COLOUR(edge, filled);
        } else {
            QVERIFY2(!near(edge, filled), qPrintable(describe(edge)));
            // The tint may not go past a full outline: blue moves at most as far from the fill as
            // it would on a wholly covered pixel, plus 1 for rounding.
            QVERIFY2(std::abs(edge.blue() - filled.blue()) <= std::abs(fullOutline.blue() - filled.blue()) + 1,
                     qPrintable(describe(edge)));
        }
        const int titleWidth = QFontMetrics(label.font()).horizontalAdvance(title);
        // Searches from the left margin of 5 across the title's own width, measured in the label's
        // font.
        QVERIFY(containsColour(image, QRect(5, 0, titleWidth, 22), over(text, filled), 4));
    }

    void controlLabelLaysOutItsParts()
    {
        const QString title = QStringLiteral("分组");
        const QString keys = QStringLiteral("Ctrl+G");
        CompactControlLabel label({.title = title,
                                   .icon = Symbol::rectangleSplit2x2,
                                   .trailingIcon = Symbol::chevronDown,
                                   .keys = keys});
        label.show();
        // Text widths depend on the font in use, so title and key cap are measured. The fixed
        // parts of the sum below add up to 43.
        const int titleWidth = QFontMetrics(label.font()).horizontalAdvance(title);
        const int keysWidth = ShortcutHint(keys).width();
        // Margins 5, icon box 13, title, key cap, trailing icon 8, 4 between each.
        QCOMPARE(label.width(), 5 + 13 + 4 + titleWidth + 4 + keysWidth + 4 + 8 + 5);
        QCOMPARE(label.height(), 22);

        // Expanding, it fills the row with its content leading and the key cap pushed right.
        QWidget row;
        auto *layout = new QHBoxLayout(&row);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *expanding = new CompactControlLabel({.title = title, .keys = keys, .expands = true}, &row);
        layout->addWidget(expanding);
        row.resize(300, 22);
        row.show();
        QCOMPARE(expanding->width(), 300);
        // QRect::right() is the last pixel inside, one less than left + width, so the margin of 5
        // puts it at 294.
        QCOMPARE(expanding->findChild<ShortcutHint *>()->geometry().right(), 300 - 5 - 1);

        // Short of room the label narrows below its natural width (its title cut), still one line.
        const int narrow = expanding->sizeHint().width() - 10;
        row.resize(narrow, 22);
        // A label that insisted on its size hint would stay ten pixels wider than the row.
        QCOMPARE(expanding->width(), narrow);
        QCOMPARE(expanding->height(), 22);
    }

    void labelInAButtonFollowsThePointerOverTheButton()
    {
        auto *label = new CompactControlLabel({.title = QStringLiteral("HIL")});
        CompactMonitorButton button(label);
        button.show();
        QCOMPARE_COLOUR(snapshot(button).pixelColor(platePixel), over(white(0.035), Palette::bg()));
        // Only the button is sent the event; the label learns of it through the button.
        hover(button);
        QVERIFY(label->hovered());
        QCOMPARE_COLOUR(snapshot(button).pixelColor(platePixel), over(white(0.085), Palette::bg()));
        QEvent leave(QEvent::Leave);
        // The fill must drop back to its resting strength, so leaving has to be passed on as well
        // as entering.
        QCoreApplication::sendEvent(&button, &leave);
        QCOMPARE_COLOUR(snapshot(button).pixelColor(platePixel), over(white(0.035), Palette::bg()));
    }

    void pressedButtonDimsItsLabel()
    {
        auto *face = new WhiteFace;
        // Inside a window, as buttons are: the dimmed face composites over the window's background.
        QWidget window;
        auto *button = new CompactMonitorButton(face, &window);
        window.resize(button->sizeHint());
        window.show();
        // The button sits at the window's origin, so one point serves both for the window's
        // picture and for the button's mouse events.
        const QPoint middle(15, 11);
        QCOMPARE_COLOUR(snapshot(window).pixelColor(middle), QColor(Qt::white));

        QSignalSpy clicks(button, &QAbstractButton::clicked);
        QTest::mousePress(button, Qt::LeftButton, {}, middle);
        // White at 0.65 over the background: while the button is held down its face shows at 65 %
        // opacity.
        QCOMPARE_COLOUR(snapshot(window).pixelColor(middle), over(white(0.65), Palette::bg()));
        // A release over the button completes the click; released outside it, Qt would send none.
        QTest::mouseRelease(button, Qt::LeftButton, {}, middle);
        QCOMPARE(clicks.count(), 1);
        QCOMPARE_COLOUR(snapshot(window).pixelColor(middle), QColor(Qt::white));
    }
};

QTEST_MAIN(TestCompactControls)
#include "tst_compactcontrols.moc"
