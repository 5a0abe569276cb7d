/*
 * Checks that a label narrower than its text first shrinks the text, down to a given smallest
 * scale, and then cuts it with an ellipsis. Each data row gives the room and the outcome expected
 * there.
 */
#include "views/theme/TerminalTypography.h"
#include "views/theme/ui/FittedLabel.h"

#include <QFontMetricsF>
#include <QTest>

class TestFittedLabel : public QObject
{
    Q_OBJECT

private slots:
    // Room as a share of the text's natural width.
    void aShortWidthShrinksTheTextThenCutsIt_data()
    {
        QTest::addColumn<double>("smallestScale");
        QTest::addColumn<double>("room");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<double>("scale");
        QTest::newRow("fits") << 0.75 << 1.05 << true << 1.0;
        QTest::newRow("shrinks") << 0.75 << 0.8 << true << 0.8;
        // Half the room would need a scale of 0.5, below the smallest of 0.75, so the scale stops
        // at 0.75 and the text is cut.
        QTest::newRow("cut at the smallest") << 0.75 << 0.5 << false << 0.75;
        QTest::newRow("never shrinks") << 1.0 << 0.8 << false << 1.0;
    }

    void aShortWidthShrinksTheTextThenCutsIt()
    {
        QFETCH(double, smallestScale);
        QFETCH(double, room);
        QFETCH(bool, whole);
        QFETCH(double, scale);
        const QFont font = TerminalTypography::system(18, QFont::DemiBold);
        const QString text = QStringLiteral("螺纹钢主力连续合约 RB2510");
        FittedLabel label(font, Qt::white, smallestScale);
        label.setText(text);
        const double natural = QFontMetricsF(font).horizontalAdvance(text);
        QCOMPARE(label.sizeHint().width(), int(std::ceil(natural)));
        label.resize(int(natural * room), label.sizeHint().height());
        QCOMPARE(label.shownText() == text, whole);
        if (!whole)
            QVERIFY(label.shownText().endsWith(u'…'));
        // The width was truncated to whole pixels, so the scale comes out near the row's value,
        // not exactly at it.
        QVERIFY(std::abs(label.shownScale() - scale) < 0.02);
    }
};

QTEST_MAIN(TestFittedLabel)
#include "tst_fittedlabel.moc"
