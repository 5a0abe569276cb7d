/*
 * Checks the size and colours of a key cap, and the label that sets one after an optional icon and
 * title. Expected widths are built from font metrics and from the width of a separate key cap, not
 * from fixed totals, so they follow whatever font the machine has.
 */
#include "market/theme/Palette.h"
#include "views/theme/Opacity.h"
#include "views/theme/TerminalPalette.h"
#include "views/theme/TerminalTypography.h"
#include "views/theme/ui/ShortcutActionLabel.h"
#include "views/theme/ui/ShortcutHint.h"

#include "Pixels.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QTest>

class TestShortcutHints : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setPalette(terminalPalette()); }

    void keyCapFitsItsText_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::newRow("escape") << "Esc";
        QTest::newRow("shortcut") << "Ctrl+Shift+G";
        QTest::newRow("symbol") << "↩";
    }

    void keyCapFitsItsText()
    {
        QFETCH(QString, keys);
        ShortcutHint hint(keys);
        hint.show();
        const QFontMetrics metrics(TerminalTypography::monospaced(9, QFont::Medium));
        // Compared first, so that a different font shows up here and not as wrong padding in the
        // size below.
        QCOMPARE(metrics.height(), QFontMetrics(hint.font()).height());
        QCOMPARE(hint.size(), QSize(metrics.horizontalAdvance(keys) + 8, metrics.height() + 4));
        // Squeezed by its host it keeps its size: a key cap never truncates.
        QCOMPARE(hint.minimumSize(), hint.size());
    }

    void keyCapIsMutedOnFaintWhite()
    {
        // Upright stems are likely to cover whole pixels, so the brightest pixel comes close to
        // the text colour.
        ShortcutHint hint(QStringLiteral("HH"));
        hint.show();
        const QImage image = snapshot(hint);
        const QColor fill = over(white(0.06), Palette::bg());
        // Column 1 is in the padding left of the text, where the fill shows alone.
        QCOMPARE_COLOUR(image.pixelColor(1, hint.height() / 2), fill);
        const QColor text = brightest(image, image.rect());
        QVERIFY2(near(text, Palette::muted(), 24) && text.blue() <= Palette::muted().blue(), qPrintable(describe(text)));
    }

    void keysAloneMakeALabelAtLeast24High()
    {
        ShortcutActionLabel label(std::nullopt, std::nullopt, QStringLiteral("Esc"));
        label.show();
        QVERIFY(label.height() >= 24);
        QCOMPARE(label.minimumSizeHint().height(), 24);
        // With neither icon nor title there are no gaps of 5 to add, so the label is just as wide
        // as its key cap.
        QCOMPARE(label.width(), ShortcutHint(QStringLiteral("Esc")).width());
    }

    void aLongTitleIsNeverCut()
    {
        const QString title = QStringLiteral("应用到所有已打开的监控窗口并保存设置");
        QWidget host;
        auto *row = new QHBoxLayout(&host);
        auto *label = new ShortcutActionLabel(title, Symbol::magnifyingGlass, QStringLiteral("Ctrl+Enter"));
        row->addWidget(label);
        // Far narrower than the title, so a label willing to be squeezed would show it here.
        host.resize(60, 40);
        host.show();
        auto *text = label->findChild<QLabel *>();
        QVERIFY(text);
        QCOMPARE(text->text(), title);
        QVERIFY(text->width() >= text->fontMetrics().horizontalAdvance(title));
        // Icon 16, title, key cap, 5 between each.
        QCOMPARE(label->width(), 16 + 5 + text->fontMetrics().horizontalAdvance(title) + 5
                                     + ShortcutHint(QStringLiteral("Ctrl+Enter")).width());
    }

    void titlesShowAsWritten()
    {
        ShortcutActionLabel label(QStringLiteral("<b>A&B</b>"), std::nullopt, QStringLiteral("Esc"));
        // Left to detect the format, a QLabel would take this title for rich text and drop the
        // tags from view.
        QCOMPARE(label.findChild<QLabel *>()->textFormat(), Qt::PlainText);
    }
};

QTEST_MAIN(TestShortcutHints)
#include "tst_shortcuthints.moc"
