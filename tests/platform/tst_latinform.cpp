/*
 * Tests the Latin spelling of Chinese names and the initials taken from it, as used for names of
 * shares and futures. One table fixes expected spellings; another compares LatinForm::of, which
 * keeps readings per character, with transliterated, which serves as the reference. The last test
 * calls of from several threads at once.
 */
#include "platform/LatinForm.h"

#include <QTest>
#include <QThread>

class TestLatinForm : public QObject
{
    Q_OBJECT

private slots:
    void names_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("latin");
        QTest::addColumn<QString>("initials");
        QTest::newRow("银行 read hang") << "平安银行" << "ping an yin hang" << "payh";
        QTest::newRow("长江 read chang") << "长江电力" << "chang jiang dian li" << "cjdl";
        QTest::newRow("长城 read chang") << "长城汽车" << "chang cheng qi che" << "ccqc";
        QTest::newRow("重庆 read chong") << "重庆啤酒" << "chong qing pi jiu" << "cqpj";
        QTest::newRow("厦门 read xia") << "厦门钨业" << "xia men wu ye" << "xmwy";
        QTest::newRow("syllables kept apart") << "螺纹钢" << "luo wen gang" << "lwg";
        QTest::newRow("no joined pair") << "沪金主力" << "hu jin zhu li" << "hjzl";
        // Initials take one character from each word between blanks, so the digits joined to
        // "gang" add nothing.
        QTest::newRow("digits stay on the syllable") << "螺纹钢2605" << "luo wen gang2605" << "lwg";
        QTest::newRow("override between other characters") << "招商银行股份" << "zhao shang yin hang gu fen"
                                                            << "zsyhgf";
        // The reading chong belongs to the pair 重庆 above, not to the character by itself.
        QTest::newRow("重 alone keeps its own reading") << "重" << "zhong" << "z";
        // Case is kept, in the spelling as well as in the initials.
        QTest::newRow("ASCII unchanged") << "Apple Inc" << "Apple Inc" << "AI";
        QTest::newRow("empty") << "" << "" << "";
    }

    void names()
    {
        QFETCH(QString, text);
        QFETCH(QString, latin);
        QFETCH(QString, initials);
        // Initials are made from the Latin text, so of has to run first.
        const QString result = LatinForm::of(text);
        QCOMPARE(result, latin);
        QCOMPARE(LatinForm::initials(result), initials);
    }

    // The readings kept per character must give what the transform gives for the whole text,
    // whatever stands beside a character: the transform spaces a syllable from letters and
    // signs next to it.
    void keptReadingsMatchTheTransform_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain name") << "贵州茅台";
        QTest::newRow("digits on both sides") << "3沪深300";
        QTest::newRow("letters before and after") << "ST华源A";
        QTest::newRow("letters joined to the name") << "XD招商银行B股";
        QTest::newRow("signs around") << "(中国)石油.A";
        QTest::newRow("apostrophe and hyphen") << "中'国-石油";
        QTest::newRow("full-width signs") << "中国（香港）－Ａ";
        QTest::newRow("other scripts") << "café長江ソニー";
        QTest::newRow("override beside letters") << "A银行B";
        QTest::newRow("radical beside a letter") << "a⺟b";
        // This character takes two UTF-16 units in a QString. A lookup by single QChar would split
        // it.
        QTest::newRow("character outside the basic plane") << "𠀀a𠀀 1";
        // The third 长 forms the pair 长江 with the character after it, the first two do not.
        QTest::newRow("repeated character") << "长长长江";
        QTest::newRow("spaces and tabs") << " 中\t国  ";
    }

    void keptReadingsMatchTheTransform()
    {
        QFETCH(QString, text);
        const QString expected = LatinForm::transliterated(text);
        QCOMPARE(LatinForm::of(text), expected);
        QCOMPARE(LatinForm::of(text), expected); // with every reading kept
    }

    // The leading blanks, the tab and the double blank must give no empty words: hu, shen and 300
    // leave "hs3".
    void initialsSkipRunsOfWhiteSpace() { QCOMPARE(LatinForm::initials(u"  hu\tshen  300 "), QStringLiteral("hs3")); }

    // The one transform is shared; threads must take turns on it.
    void threadsGetTheSameReadings()
    {
        // Sized before the threads start, so the entries do not move, and each thread writes only
        // to its own.
        QList<QString> results(4);
        QList<QThread *> threads;
        for (int t = 0; t < 4; ++t)
            threads.append(QThread::create([&results, t] {
                for (int i = 0; i < 200; ++i)
                    results[t] = LatinForm::of(u"贵州茅台");
            }));
        for (QThread *thread : threads)
            thread->start();
        for (QThread *thread : threads) {
            // A QThread must have finished before it is deleted, and the results may be read only
            // after the wait.
            thread->wait();
            delete thread;
        }
        for (const QString &result : results)
            QCOMPARE(result, QStringLiteral("gui zhou mao tai"));
    }
};

QTEST_GUILESS_MAIN(TestLatinForm)
#include "tst_latinform.moc"
