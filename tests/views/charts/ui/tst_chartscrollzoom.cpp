/*
 * Checks the glue that turns wheel and mouse events of a window into zoom steps and drag distances
 * for the chart on its canvas. Events are sent to the QWindow rather than to the canvas, so the
 * glue has to decide whether they concern its chart. Drag moves wait for a display frame, which
 * the tests fire by hand, while presses and releases are reported without one.
 */
#include "ManualFrames.h"
#include "views/charts/ui/ChartScrollZoom.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

namespace {

using Values = QList<std::optional<double>>;

// A canvas widget with its pointer glue, recording the chart callbacks.
struct Chart
{
    ManualFrames frames;
    // Owned by its Qt parent, not by this struct. When the holder moves to another window below,
    // that window takes the canvas with it on destruction, while the glue still exists.
    QWidget *canvas;
    std::unique_ptr<ChartScrollZoom> glue;
    // Both lists are declared after the glue, so by default they would be destroyed before it. The
    // destructor therefore resets the glue by hand.
    QList<int> steps;
    // A press records 0, a move the distance from the press, and an empty value stands for the
    // release.
    Values drags;

    explicit Chart(QWidget *parent)
        : canvas(new QWidget(parent))
    {
        canvas->setFixedSize(200, 150);
        glue = std::make_unique<ChartScrollZoom>(canvas, frames.factory());
        glue->input().onSteps = [this](int s) { steps << s; };
        glue->input().onDrag = [this](std::optional<double> x) { drags << x; };
    }

    // The glue reports a pending release into the lists above while it goes.
    ~Chart() { glue.reset(); }

    // In window coordinates, because the events go to the window. It has to be read after the
    // layout has placed the canvas.
    QPoint centre() const { return canvas->mapTo(canvas->window(), canvas->rect().center()); }
};

// A window holding the chart inside a widget that can be hidden or moved.
struct HeldChart
{
    QWidget window;
    QWidget *holder = new QWidget(&window);
    // Declared last because it needs the holder at construction, and so that its glue goes before
    // the window deletes the widgets still inside it.
    Chart chart{holder};

    HeldChart()
    {
        (new QHBoxLayout(&window))->addWidget(holder);
        (new QHBoxLayout(holder))->addWidget(chart.canvas);
    }
};

void wheel(QWindow *window, QPoint at, int angle)
{
    QWheelEvent event(at, window->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // Marks the event as coming from the window system, as a real wheel turn would be, rather than
    // from the program itself.
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(window, &event);
}

// Call it before using windowHandle() or centre(): a widget that was never shown may have neither
// a native window nor a final layout.
void show(QWidget &window)
{
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
}

} // namespace

class TestChartScrollZoom : public QObject
{
    Q_OBJECT

private slots:
    void wheelOverTheCanvasZoomsInsteadOfScrolling()
    {
        QWidget window;
        auto *area = new QScrollArea(&window);
        area->setGeometry(0, 0, 300, 200);
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        Chart chart(content);
        column->addWidget(chart.canvas);
        column->addSpacing(600);
        area->setWidget(content);
        window.resize(300, 200);
        show(window);
        QScrollBar *bar = area->verticalScrollBar();
        // A position away from the top means that scrolling either way would change the value. The
        // canvas centre is computed after this, so it takes the offset into account.
        bar->setValue(10);

        wheel(window.windowHandle(), chart.centre(), -120);
        chart.frames.fire();
        QCOMPARE(chart.steps, QList<int>{-1});
        QCOMPARE(bar->value(), 10);

        // The point misses the 200 × 150 canvas, so the same turn now scrolls the area, and the
        // list of steps stays as it was.
        wheel(window.windowHandle(), QPoint(250, 180), -120); // below the canvas
        QVERIFY(bar->value() > 10);
        chart.frames.fire();
        QCOMPARE(chart.steps, QList<int>{-1});
    }

    void twoChartsSeeOnlyTheirOwnPresses()
    {
        QWidget window;
        auto *row = new QHBoxLayout(&window);
        Chart left(&window);
        Chart right(&window);
        row->addWidget(left.canvas);
        row->addWidget(right.canvas);
        show(window);
        QWindow *handle = window.windowHandle();

        QTest::mousePress(handle, Qt::LeftButton, {}, left.centre());
        QTest::mouseMove(handle, left.centre() + QPoint(30, 0));
        // The move is held until this frame; fired before the release, it gives the 30 between the
        // press and its end.
        left.frames.fire();
        QTest::mouseRelease(handle, Qt::LeftButton, {}, left.centre() + QPoint(30, 0));
        QCOMPARE(left.drags, (Values{0.0, 30.0, std::nullopt}));
        QVERIFY(right.drags.isEmpty());

        // A double click: the window sees two presses, each with its release.
        left.drags.clear();
        QTest::mouseDClick(handle, Qt::LeftButton, {}, left.centre());
        QCOMPARE(left.drags, (Values{0.0, std::nullopt, 0.0, std::nullopt}));
    }

    void hiddenChartIgnoresPresses()
    {
        HeldChart held;
        show(held.window);
        // Taken while the canvas is still shown, so the press lands exactly where the chart used
        // to be.
        const QPoint at = held.chart.centre();
        held.holder->hide();
        QTest::mousePress(held.window.windowHandle(), Qt::LeftButton, {}, at);
        QVERIFY(held.chart.drags.isEmpty());
    }

    void endOfAPressGivesExactlyOneRelease_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::newRow("window closed") << "close";
        QTest::newRow("window hidden") << "hide";
        QTest::newRow("glue destroyed") << "destroy";
        QTest::newRow("chart moved to another window") << "move";
    }

    // However the press ends, the chart must hear 0 and then one release. The move by 10 is still
    // waiting for its frame at that point, and the frame fired afterwards must neither deliver it
    // nor repeat the release.
    void endOfAPressGivesExactlyOneRelease()
    {
        QFETCH(QString, ending);
        HeldChart held;
        QWidget &window = held.window;
        Chart &chart = held.chart;
        QWidget other;
        auto *otherRow = new QHBoxLayout(&other);
        show(window);
        show(other);

        QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, chart.centre());
        QTest::mouseMove(window.windowHandle(), chart.centre() + QPoint(10, 0));
        if (ending == "close")
            window.close();
        else if (ending == "hide")
            window.hide();
        else if (ending == "destroy")
            chart.glue.reset();
        else {
            // Adding the holder to this layout reparents it into the other window. Showing it and
            // processing events lets the layout settle before the centre is read there.
            otherRow->addWidget(held.holder);
            held.holder->show();
            QCoreApplication::processEvents();
        }
        chart.frames.fire();
        QCOMPARE(chart.drags, (Values{0.0, std::nullopt}));

        if (ending == "move") {
            // The chart now listens to its new window only.
            QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, QPoint(5, 5));
            QTest::mousePress(other.windowHandle(), Qt::LeftButton, {}, chart.centre());
            QTest::mouseRelease(other.windowHandle(), Qt::LeftButton, {}, chart.centre());
            // Just one press and one release were added, so the release at (5, 5) in the old
            // window left no trace.
            QCOMPARE(chart.drags, (Values{0.0, std::nullopt, 0.0, std::nullopt}));
        }
    }
};

QTEST_MAIN(TestChartScrollZoom)
#include "tst_chartscrollzoom.moc"
