#include "views/theme/LiteralText.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>

namespace {

// The label the user sees when `text` is shown as the tooltip of `over`.
const QLabel *shownTip(QWidget &over, const QString &text)
{
    QToolTip::showText(over.mapToGlobal(QPoint(5, 5)), literalToolTip(text), &over);
    for (const QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("QTipLabel") && widget->isVisible())
            return qobject_cast<const QLabel *>(widget);
    }
    return nullptr;
}

// The words the label shows.
QString wordsOf(const QLabel &label)
{
    QTextDocument document;
    document.setHtml(label.text());
    return document.toPlainText();
}

// The lines the label is tall enough for: its padding is less than a line.
int linesOf(const QLabel &label)
{
    return label.height() / label.fontMetrics().lineSpacing();
}

} // namespace

class TestLiteralToolTips : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { QToolTip::hideText(); }

    void eachLineStaysWholeAndLiteral_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lines");
        QTest::newRow("a long name") << "平安新能源动力电池控股有限公司" << 1;
        QTest::newRow("a step key") << "上一个合约 · Page Up（Fn↑）" << 1;
        QTest::newRow("markup") << "移出自选：<b>平安智能</b> & 美国 &amp;  两个空格" << 1;
        QTest::newRow("two lines") << "上：成交量 / 手\n下：持仓量 / 手" << 2;
    }

    void eachLineStaysWholeAndLiteral()
    {
        QFETCH(QString, text);
        QFETCH(int, lines);
        QWidget over;
        over.show();
        QVERIFY(QTest::qWaitForWindowExposed(&over));
        const QLabel *tip = shownTip(over, text);
        QVERIFY(tip);
        QCOMPARE(wordsOf(*tip), text);
        QCOMPARE(linesOf(*tip), lines);
        int widest = 0;
        for (const QString &line : text.split(u'\n'))
            widest = std::max(widest, tip->fontMetrics().horizontalAdvance(line));
        QVERIFY2(tip->width() >= widest, qPrintable(QStringLiteral("%1 < %2").arg(tip->width()).arg(widest)));
    }

    // A line wider than the screen is broken within it.
    void aLineWiderThanTheScreenWraps()
    {
        QWidget over;
        over.show();
        QVERIFY(QTest::qWaitForWindowExposed(&over));
        const QString line = QStringLiteral("螺纹钢连续合约").repeated(40);
        const QLabel *tip = shownTip(over, line);
        QVERIFY(tip);
        QVERIFY(tip->fontMetrics().horizontalAdvance(line) > over.screen()->geometry().width());
        QCOMPARE(wordsOf(*tip), line);
        QVERIFY(linesOf(*tip) > 1);
        QVERIFY(tip->width() <= over.screen()->geometry().width());
    }
};

QTEST_MAIN(TestLiteralToolTips)
#include "tst_literaltooltips.moc"
