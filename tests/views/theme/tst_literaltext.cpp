#include "views/theme/LiteralText.h"

#include <QTest>
#include <QTextDocument>

class TestLiteralText : public QObject
{
    Q_OBJECT

private slots:
    void toolTipsShowTheTextAsWritten_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << "加入自选：贵州茅台";
        QTest::newRow("markup") << "<img src=x>";
        QTest::newRow("ampersand") << "AT&T";
        QTest::newRow("entity") << "a &amp; b";
        QTest::newRow("bold tags") << "<b>涨停</b>";
    }

    void toolTipsShowTheTextAsWritten()
    {
        QFETCH(QString, text);
        const QString tip = literalToolTip(text);
        // A tooltip is shown as rich text when it looks like it; this one always does, so the
        // escaping is read back and the text shows as written.
        QVERIFY(Qt::mightBeRichText(tip));
        QTextDocument document;
        document.setHtml(tip);
        QCOMPARE(document.toPlainText(), text);
    }

    void anEmptyToolTipStaysEmpty() { QCOMPARE(literalToolTip(QString()), QString()); }

    // Our own tooltips are read back without parsing HTML, lines wider than the screen too; any
    // other is not taken for one.
    void ourToolTipsAreReadBack_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("words") << "较昨收 · 上证指数";
        QTest::newRow("markup and entities") << "<b>平安</b> & \"美国\" &amp; &lt;&quot;  两个空格";
        QTest::newRow("lines") << "上：成交量 / 手\n\n\n下：持仓量 / 手\n";
        QTest::newRow("wider than the screen") << QStringLiteral("<螺纹钢> & \"连续\"合约  ").repeated(40);
        QTest::newRow("wider than the screen, in lines")
            << QStringLiteral("螺纹钢连续合约").repeated(40) + "\n<p>\n\n&amp;\n\n\n" + QStringLiteral("白糖").repeated(90)
                   + "\n\n";
    }

    void ourToolTipsAreReadBack()
    {
        QFETCH(QString, text);
        QCOMPARE(literalToolTipWords(literalToolTip(text)).value_or("(none)"), text);
    }

    void otherToolTipsAreNotOurs_data()
    {
        QTest::addColumn<QString>("toolTip");
        QTest::newRow("plain words") << "刷新";
        QTest::newRow("bold") << "<b>名</b>";
        QTest::newRow("markup between our own") << "<p style='white-space:pre'><b>名</b></p>";
        QTest::newRow("another entity") << "<p style='white-space:pre'>名&nbsp;称</p>";
        QTest::newRow("a paragraph with markup") << "<p>名<br>称</p>";
    }

    void otherToolTipsAreNotOurs()
    {
        QFETCH(QString, toolTip);
        QCOMPARE(literalToolTipWords(toolTip).value_or("(none)"), QString("(none)"));
    }

    void menuTextsDoubleTheirAmpersands()
    {
        QCOMPARE(literalMenuText("AT&T"), QString("AT&&T"));
        QCOMPARE(literalMenuText("&&"), QString("&&&&"));
        QCOMPARE(literalMenuText("螺纹钢"), QString("螺纹钢"));
    }
};

QTEST_MAIN(TestLiteralText)
#include "tst_literaltext.moc"
