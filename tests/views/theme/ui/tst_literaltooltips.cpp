#include "views/theme/LiteralText.h"
#include "views/theme/ui/PlainToolTipDescriptions.h"

#include <QAccessible>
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

// What a screen reader reads as the widget's description.
QString description(QWidget &widget)
{
    return QAccessible::queryAccessibleInterface(&widget)->text(QAccessible::Description);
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

    void screenReadersReadTheTextAsWritten_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("a name that looks like markup") << "<b>名</b>";
        QTest::newRow("a step key") << "上一个合约 · Page Up（Fn↑）";
        QTest::newRow("markup and spaces") << "移出自选：<b>平安智能</b> & 美国 &amp;  两个空格";
        QTest::newRow("two lines") << "上：成交量 / 手\n下：持仓量 / 手";
        QTest::newRow("wider than the screen") << QStringLiteral("螺纹钢连续合约").repeated(40);
    }

    void screenReadersReadTheTextAsWritten()
    {
        QFETCH(QString, text);
        PlainToolTipDescriptions descriptions;
        QWidget widget;
        widget.setToolTip(literalToolTip(text));
        QCOMPARE(description(widget), text);
        widget.setToolTip(literalToolTip(QStringLiteral("白糖")));
        QCOMPARE(description(widget), QStringLiteral("白糖"));
        widget.setToolTip(QString());
        QCOMPARE(description(widget), QString());
    }

    // Qt tells screen readers of every description set, even to the same words: a tooltip set
    // again (the quote headers set theirs at every refresh) leaves the description as it was
    // given, the very text, as do the same words in other markup.
    void theSameWordsAgainLeaveTheDescriptionAlone()
    {
        PlainToolTipDescriptions descriptions;
        QWidget widget;
        widget.setToolTip(literalToolTip(QStringLiteral("较昨收 & 结算")));
        const QString given = widget.accessibleDescription();
        widget.setToolTip(literalToolTip(QStringLiteral("较昨收 & 结算")));
        QVERIFY2(widget.accessibleDescription().isSharedWith(given), "set again for the same tooltip");
        widget.setToolTip(QStringLiteral("<b>较昨收 &amp; 结算</b>"));
        QVERIFY2(widget.accessibleDescription().isSharedWith(given), "set again for the same words");
        QCOMPARE(description(widget), QStringLiteral("较昨收 & 结算"));
        widget.setToolTip(literalToolTip(QStringLiteral("白糖")));
        QCOMPARE(description(widget), QStringLiteral("白糖"));
    }

    // A description given on purpose, before the tooltip or after it, is read instead; without
    // one, the tooltip's words are.
    void aDescriptionSetOnPurposeIsReadInstead()
    {
        PlainToolTipDescriptions descriptions;
        QWidget widget;
        widget.setAccessibleDescription(QStringLiteral("拖动排序"));
        widget.setToolTip(literalToolTip(QStringLiteral("<b>名</b>")));
        QCOMPARE(description(widget), QStringLiteral("拖动排序"));
        widget.setAccessibleDescription(QString());
        widget.setToolTip(literalToolTip(QStringLiteral("白糖")));
        QCOMPARE(description(widget), QStringLiteral("白糖"));
        widget.setAccessibleDescription(QStringLiteral("拖动排序"));
        widget.setToolTip(literalToolTip(QStringLiteral("<b>名</b>")));
        QCOMPARE(description(widget), QStringLiteral("拖动排序"));
    }
};

QTEST_MAIN(TestLiteralToolTips)
#include "tst_literaltooltips.moc"
