/*
 * Shows one quick search row in a real list, finds the mark by its colour in a picture of the
 * viewport and asks for the tooltip at that spot. This ties the place where the mark is painted to
 * the place that explains it, without repeating the delegate's layout numbers here.
 */
#include "HoverToolTip.h"
#include "Pixels.h"
#include "market/theme/Palette.h"
#include "views/browse/ui/QuickSearchRows.h"
#include "views/instrument/ui/MainContractBadge.h"
#include "views/theme/LiteralText.h"
#include "views/theme/TerminalPalette.h"

#include <QApplication>
#include <QListView>
#include <QTest>

class TestQuickSearchRows : public QObject
{
    Q_OBJECT

private slots:
    // Set before the list exists, so the row is painted in the terminal's colours.
    void initTestCase() { QApplication::setPalette(terminalPalette()); }

    // A long name is cut to leave room for the mark, and the mark's explanation shows where
    // the mark is drawn.
    void theMarkOfACutNameIsDrawnAndExplainedBesideIt()
    {
        QListView list;
        QuickSearchRowModel model;
        auto *delegate = new QuickSearchRowDelegate(&list);
        ListRowDelegate::showIn(list, &model, delegate);
        const QString longName = QStringLiteral("螺纹钢主力连续合约很长很长很长很长的名字");
        const Instrument rebar{QStringLiteral("nf_RB2510"), longName};
        const CatalogEntry entry{rebar, QStringLiteral("上期所"), QStringLiteral("期货")};
        model.setRows({entry}, {}, {entry.instrument.symbol}, -1);
        list.resize(340, 200);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));

        const QRect row = list.visualRect(model.index(0));
        const QImage shot = snapshot(*list.viewport());
        // The mark's text is the row's only accent: find its extent on the name line.
        const QRect nameLine(row.left(), row.top(), QuickSearchRowDelegate::starFrame(row).left() - row.left(),
                             row.height() / 2);
        // The bounds start crossed over, so the first matching pixel sets both. If none matches,
        // left stays greater than right and the check below fails.
        int left = nameLine.right();
        int right = nameLine.left();
        for (int y = nameLine.top(); y <= nameLine.bottom(); ++y)
            for (int x = nameLine.left(); x <= nameLine.right(); ++x)
                if (near(shot.pixelColor(x, y), Palette::accent(), 40)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        QVERIFY2(left < right, "no mark drawn");
        // Accent pixels elsewhere on the line would stretch the extent beyond the size of one
        // mark.
        QVERIFY2(right - left < MainContractBadge::markSize().width(),
                 qPrintable(QStringLiteral("%1…%2").arg(left).arg(right)));
        const QPoint onMark((left + right) / 2, nameLine.center().y());
        QCOMPARE(hoverToolTip(*list.viewport(), onMark), literalToolTip(MainContractBadge::toolTipText()));
    }
};

QTEST_MAIN(TestQuickSearchRows)
#include "tst_quicksearchrows.moc"
