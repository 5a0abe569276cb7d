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

    void menuTextsDoubleTheirAmpersands()
    {
        QCOMPARE(literalMenuText("AT&T"), QString("AT&&T"));
        QCOMPARE(literalMenuText("&&"), QString("&&&&"));
        QCOMPARE(literalMenuText("螺纹钢"), QString("螺纹钢"));
    }
};

QTEST_MAIN(TestLiteralText)
#include "tst_literaltext.moc"
