/*
 * Compares pictures of scroll bars with and without drawInBands. A vertical bar has to come out
 * pixel for pixel the same, wherever its handle lies and whatever its height, and a horizontal bar
 * has to look untouched. Both pictures come from fresh bars set up alike, so the call to
 * drawInBands is the one difference between them.
 */
#include "views/theme/ui/BandedScrollBars.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QTest>

class TestBandedScrollBars : public QObject
{
    Q_OBJECT

private slots:
    void aBarDrawnInBandsLooksTheSame_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("enabled");
        // The page step is 790 in every row, so with a range of 4000 the handle takes about 790 /
        // 4790, a sixth of the track.
        QTest::newRow("tall, top") << 790 << 4000 << 0 << true;
        QTest::newRow("tall, middle") << 790 << 4000 << 1733 << true;
        QTest::newRow("tall, bottom") << 790 << 4000 << 4000 << true;
        // 790 / (300 + 790) is about 0.72, so the handle covers most of the track.
        QTest::newRow("long handle") << 790 << 300 << 120 << true;
        QTest::newRow("disabled") << 790 << 4000 << 900 << false;
        QTest::newRow("one band and a bit") << 97 << 500 << 250 << true;
        QTest::newRow("one band") << 64 << 500 << 250 << true;
    }

    void aBarDrawnInBandsLooksTheSame()
    {
        QFETCH(int, height);
        QFETCH(int, maximum);
        QFETCH(int, value);
        QFETCH(bool, enabled);
        const auto drawn = [&](bool banded) {
            QScrollBar bar(Qt::Vertical);
            if (banded)
                drawInBands(bar);
            bar.resize(15, height);
            // The range must come before the value: a new bar ends at 99, and setValue would clamp
            // 1733 to that.
            bar.setRange(0, maximum);
            bar.setPageStep(790);
            bar.setValue(value);
            bar.setEnabled(enabled);
            QImage image(bar.size(), QImage::Format_RGB32);
            // A pixel that only one of the two drawings covers stays magenta in the other and so
            // shows up as a difference.
            image.fill(Qt::magenta);
            bar.render(&image);
            return image;
        };
        const QImage plain = drawn(false);
        QCOMPARE(drawn(true), plain);
        // The picture is a scroll bar, not an empty frame.
        QVERIFY(plain.pixel(7, height / 2) != QColor(Qt::magenta).rgb());
    }

    void anotherControlIsLeftAlone()
    {
        QScrollBar bar(Qt::Horizontal);
        drawInBands(bar);
        bar.resize(700, 15);
        bar.setRange(0, 100);
        QScrollBar plainBar(Qt::Horizontal);
        plainBar.resize(700, 15);
        plainBar.setRange(0, 100);
        QImage banded(bar.size(), QImage::Format_RGB32);
        QImage plain(bar.size(), QImage::Format_RGB32);
        bar.render(&banded);
        plainBar.render(&plain);
        QCOMPARE(banded, plain);
    }
};

QTEST_MAIN(TestBandedScrollBars)
#include "tst_bandedscrollbars.moc"
