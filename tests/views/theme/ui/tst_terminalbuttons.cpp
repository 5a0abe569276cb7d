/*
 * Checks the label used as a button's face, the button that takes a widget as its face, and the
 * action button coloured by its role. The tests send enter, press, release and leave events, then
 * read pixels from a snapshot. Expected colours are blended in the order of painting: the window
 * background, the hover or press fill, then the face's own fill. Sampled points lie in the
 * padding, where no text can disturb them.
 */
#include "market/theme/Palette.h"
#include "views/theme/Opacity.h"
#include "views/theme/TerminalPalette.h"
#include "views/theme/ui/ShortcutHint.h"
#include "views/theme/ui/TerminalActionButton.h"
#include "views/theme/ui/TerminalButton.h"
#include "views/theme/ui/TerminalControlLabel.h"

#include "HoverToolTip.h"
#include "Pixels.h"

#include <QApplication>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

// Returns the button already shown, ready for events and snapshots. The label is handed over as
// the face, and the caller holds the button alone.
std::unique_ptr<TerminalButton> titledButton(const QString &title)
{
    auto *label = new TerminalControlLabel;
    label->setTitle(title);
    auto button = std::make_unique<TerminalButton>(label);
    button->show();
    return button;
}

// Delivers the event directly, so the result does not hang on where the real pointer is. The
// widget counts as hovered until a Leave event reaches it.
void hover(QWidget &widget)
{
    QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), QPointF(3, 3));
    QCoreApplication::sendEvent(&widget, &enter);
}

// Left of the title, inside the face's padding: only fills show there.
const QPoint paddingPixel(2, 14);

} // namespace

class TestTerminalButtons : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setPalette(terminalPalette()); }

    void theTooltipOfAFaceElementShowsWhereThePointerRestsOnIt()
    {
        auto *face = new QWidget;
        auto *row = new QHBoxLayout(face);
        row->setContentsMargins(10, 5, 10, 5);
        auto *plain = new QLabel(QStringLiteral("名称"));
        // Puts the label with the tooltip one level deeper than the plain one, so the lookup has
        // to go beyond the face's direct children.
        auto *inner = new QWidget;
        auto *innerRow = new QHBoxLayout(inner);
        innerRow->setContentsMargins(0, 0, 0, 0);
        auto *tipped = new QLabel(QStringLiteral("+1.00%"));
        innerRow->addWidget(tipped);
        row->addWidget(plain);
        row->addWidget(inner);
        tipped->setToolTip(QStringLiteral("较昨收"));
        TerminalButton button(face);
        button.setToolTip(QStringLiteral("整个按钮"));
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));

        // Tooltips are asked for at a position in the button, so an element's centre is mapped out
        // of its own coordinates first.
        const auto centre = [&button](const QWidget *element) {
            return element->mapTo(&button, element->rect().center());
        };
        QCOMPARE(hoverToolTip(button, centre(tipped)), QStringLiteral("较昨收"));
        QCOMPARE(hoverToolTip(button, centre(plain)), QStringLiteral("整个按钮"));
        // Inside the face's margins of 10 and 5, where no element lies, so the button's own
        // tooltip answers.
        QCOMPARE(hoverToolTip(button, QPoint(2, 2)), QStringLiteral("整个按钮"));
        // A hidden element shows nothing.
        tipped->hide();
        // inner held nothing but the label now hidden, so its centre stands for the place where
        // that label was.
        QCOMPARE(hoverToolTip(button, centre(inner)), QStringLiteral("整个按钮"));
    }

    void controlLabelIsAtLeastSquare()
    {
        TerminalControlLabel empty;
        empty.show();
        QCOMPARE(empty.size(), QSize(28, 28));

        TerminalControlLabel icon;
        icon.setIcon(Symbol::star);
        icon.show();
        // An icon of 14 with a padding of 7 at either side makes 28, the same as the empty label's
        // least size.
        QCOMPARE(icon.size(), QSize(28, 28));

        TerminalControlLabel titled;
        titled.setIcon(Symbol::star);
        titled.setTitle(QStringLiteral("加入自选"));
        titled.setKeys(QStringLiteral("Ctrl+D"));
        titled.show();
        const int titleWidth = QFontMetrics(titled.font()).horizontalAdvance(QStringLiteral("加入自选"));
        const int keysWidth = ShortcutHint(QStringLiteral("Ctrl+D")).width();
        // Padding 7, icon 14, title, key cap, 5 between each.
        QCOMPARE(titled.width(), 7 + 14 + 5 + titleWidth + 5 + keysWidth + 7);
        QCOMPARE(titled.height(), 28);
    }

    void activeLabelIsAccentOnAccent()
    {
        TerminalControlLabel label;
        label.setTitle(QStringLiteral("分时"));
        label.setActive(true);
        label.show();
        const QImage image = snapshot(label);
        QCOMPARE_COLOUR(image.pixelColor(paddingPixel), over(faded(Palette::accent(), 0.08), Palette::bg()));
        // The search leaves out 7 at either side, the padding, so a match has to come from the
        // title. The tolerance allows for smoothed strokes.
        QVERIFY(containsColour(image, QRect(7, 0, label.width() - 14, 28), Palette::accent(), 12));

        label.setActive(false);
        // The same label is switched back, which shows that the accent leaves both the fill and
        // the title.
        const QImage idle = snapshot(label);
        QCOMPARE_COLOUR(idle.pixelColor(paddingPixel), Palette::bg());
        QVERIFY(!containsColour(idle, idle.rect(), Palette::accent(), 12));
    }

    void feedbackFollowsHoverAndPress()
    {
        const auto button = titledButton(QStringLiteral("日K"));
        QCOMPARE_COLOUR(snapshot(*button).pixelColor(paddingPixel), Palette::bg());

        hover(*button);
        const QColor hovered = over(white(0.045), Palette::bg());
        QCOMPARE_COLOUR(snapshot(*button).pixelColor(paddingPixel), hovered);

        QSignalSpy clicks(button.get(), &QAbstractButton::clicked);
        QTest::mousePress(button.get(), Qt::LeftButton, {}, QPoint(10, 10));
        // The press fill takes the place of the hover fill: 0.1 of white is blended straight over
        // the background, not over the 0.045.
        QCOMPARE_COLOUR(snapshot(*button).pixelColor(paddingPixel), over(white(0.1), Palette::bg()));
        QTest::mouseRelease(button.get(), Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(clicks.count(), 1);
        // No Leave was sent, so the pointer still counts as inside and the hover fill comes back
        // after the release.
        QCOMPARE_COLOUR(snapshot(*button).pixelColor(paddingPixel), hovered);

        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(button.get(), &leave);
        QCOMPARE_COLOUR(snapshot(*button).pixelColor(paddingPixel), Palette::bg());
    }

    void theWholeRectangleReactsToThePointer()
    {
        const auto button = titledButton(QStringLiteral("周K"));
        QSignalSpy clicks(button.get(), &QAbstractButton::clicked);
        // The corner, outside the title's text.
        QTest::mouseClick(button.get(), Qt::LeftButton, {}, QPoint(1, 1));
        QCOMPARE(clicks.count(), 1);
    }

    void disabledButtonShowsNoFeedbackAndFades()
    {
        auto *label = new TerminalControlLabel;
        label->setTitle(QStringLiteral("自选"));
        label->setActive(true);
        // Inside a window, as buttons are: the fade composites over the window's background.
        QWidget window;
        auto *button = new TerminalButton(label, &window);
        // Disabled before the window is first shown, so the snapshot below is the resting look
        // that the later ones must match.
        button->setEnabled(false);
        window.resize(button->sizeHint());
        window.show();
        const QImage idle = snapshot(window);
        // The whole at 0.4: the active fill shows at 0.4 of its strength.
        QCOMPARE_COLOUR(idle.pixelColor(paddingPixel), over(faded(Palette::accent(), 0.08 * 0.4), Palette::bg()));

        hover(*button);
        // Whole images are compared, so feedback in a place other than the sampled pixel would be
        // noticed too.
        QCOMPARE(snapshot(window), idle);
        QSignalSpy clicks(button, &QAbstractButton::clicked);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(clicks.count(), 0);
        QCOMPARE(snapshot(window), idle);

        // The enter event came while the button was disabled and hover() is not called again, yet
        // the hover fill must show once the button is enabled.
        button->setEnabled(true);
        // The feedback lies behind the face, whose own active fill is drawn over it.
        QCOMPARE_COLOUR(snapshot(window).pixelColor(paddingPixel),
                        over(faded(Palette::accent(), 0.08), over(white(0.045), Palette::bg())));
    }

    void actionButtonsTakeTheirRoleColour_data()
    {
        QTest::addColumn<bool>("prominent");
        QTest::addColumn<bool>("destructive");
        QTest::addColumn<QColor>("base");
        // Both numbers are opacities of the base colour: the fill's over the background, the
        // text's over that fill.
        QTest::addColumn<double>("fill");
        QTest::addColumn<double>("text");
        QTest::newRow("neutral") << false << false << QColor(Qt::white) << 0.045 << 0.88;
        QTest::newRow("prominent") << true << false << Palette::accent() << 0.09 << 1.0;
        QTest::newRow("destructive") << false << true << Palette::red() << 0.09 << 1.0;
        // With both flags set the expected base is red, not the accent: the role decides before
        // prominence.
        QTest::newRow("destructive wins over prominent") << true << true << Palette::red() << 0.09 << 1.0;
    }

    void actionButtonsTakeTheirRoleColour()
    {
        QFETCH(bool, prominent);
        QFETCH(bool, destructive);
        QFETCH(QColor, base);
        QFETCH(double, fill);
        QFETCH(double, text);
        // Latin stems cover whole pixels, so the text colour shows nearly unblended somewhere
        // (glyph rendering is a few steps off exact blending).
        const QString title = QStringLiteral("HIL");
        TerminalActionButton button(title, prominent,
                                    destructive ? TerminalActionButton::Role::destructive
                                                : TerminalActionButton::Role::normal);
        button.show();
        const int titleWidth = QFontMetrics(button.face()->font()).horizontalAdvance(title);
        // Padding of 10 at either side of the title.
        QCOMPARE(button.width(), titleWidth + 20);
        QCOMPARE(button.height(), 28);
        QCOMPARE(button.accessibleName(), title);

        const QImage image = snapshot(button);
        const QColor filled = over(faded(base, fill), Palette::bg());
        // Column 5 is halfway into the left padding and row 14 in the middle of the height, away
        // from outline and title.
        QCOMPARE_COLOUR(image.pixelColor(5, 14), filled);
        // The thin outline lightens the edge pixels a little over the fill, never beyond its 0.12.
        const QColor edge = image.pixelColor(0, 14);
        const QColor fullOutline = over(faded(base, 0.12), filled);
        // The edge has to differ from the fill, or there would be no outline at all.
        QVERIFY2(!near(edge, filled), qPrintable(describe(edge)));
        // Distances from the fill are compared, so the limit holds whether the outline raises or
        // lowers a channel. The 1 allows for rounding.
        QVERIFY2(std::abs(edge.red() - filled.red()) <= std::abs(fullOutline.red() - filled.red()) + 1
                     && std::abs(edge.green() - filled.green()) <= std::abs(fullOutline.green() - filled.green()) + 1,
                 qPrintable(describe(edge)));
        QVERIFY(containsColour(image, QRect(10, 0, titleWidth, 28), over(faded(base, text), filled), 4));
    }

    void actionButtonLeadsWithItsIconAndEndsWithItsKeyCap()
    {
        const QString title = QStringLiteral("HIL");
        TerminalActionButton button(title, Symbol::plus, QStringLiteral("Esc"), true);
        button.show();
        const int titleWidth = QFontMetrics(button.face()->font()).horizontalAdvance(title);
        auto *keys = button.face()->findChild<ShortcutHint *>();
        QVERIFY(keys);
        QCOMPARE(keys->keys(), QStringLiteral("Esc"));
        // Padding 10, icon 13, title, key cap, 5 between each, padding 10.
        QCOMPARE(button.width(), 10 + 13 + 5 + titleWidth + 5 + keys->width() + 10);
        // QRect::right() is the last column inside. In a button 100 wide the padding takes columns
        // 90 to 99, so the key cap ends at 89, which is 100 - 11.
        QCOMPARE(keys->geometry().right(), button.width() - 11);
        QCOMPARE(button.accessibleName(), title);

        // The icon in the accent sits before the title.
        const QImage image = snapshot(button);
        // The wide tolerance is for thin icon strokes, which blend with the fill behind them.
        QVERIFY(containsColour(image, QRect(10, 0, 13, 28), Palette::accent(), 40));
        // Columns 1 to 8 of the left padding, leaving out the edge pixels, where the outline has
        // the accent in it as well.
        QVERIFY(!containsColour(image, QRect(1, 2, 8, 24), Palette::accent(), 40));
    }
};

QTEST_MAIN(TestTerminalButtons)
#include "tst_terminalbuttons.moc"
