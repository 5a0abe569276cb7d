#include "OfflineMarket.h"
#include "QtBenchmarkMain.h"
#include "IntradayBuilders.h"
#include "market/quotes/MarketError.h"
#include "platform/Continuation.h"
#include "platform/SettingsStore.h"
#include "stores/market/MarketStore.h"
#include "views/instrument/MarketFavorites.h"
#include "views/menubar/ui/USExtendedPanel.h"

#include <QApplication>
#include <QImage>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>

namespace {

const Instrument apple{QStringLiteral("gb_aapl"), QStringLiteral("苹果")};

// A whole pre-market session, 04:00 … 09:29, its last minute moving with `round`.
USExtendedSeries fullSession(int round)
{
    const QStringList minutes = IntradayTimeline::range(4 * 60, 9 * 60 + 29);
    QList<IntradayPoint> points;
    for (qsizetype m = 0; m < minutes.size(); ++m)
        points.append(minuteAt(minutes[m], 200 + std::sin(double(m) / 23) * 3 + double(m % 5) * 0.01));
    points.last().price += (round % 10) * 0.01;
    return USExtendedSeries{dayOf(QStringLiteral("2025-03-14"), points), minutes, 199.5, USExtendedSession::pre};
}

// Downloads answered by the benchmark; sleeps end at once.
struct Feed
{
    std::shared_ptr<Continuation<USExtendedSeries>> reply = Continuation<USExtendedSeries>::make();

    USExtendedPanelModel::Services services()
    {
        USExtendedPanelModel::Services s;
        s.feed = [this](Instrument, USExtendedSession, std::optional<QString>, CancelToken) {
            reply = Continuation<USExtendedSeries>::make();
            return wait(reply);
        };
        s.sleep = [](std::chrono::milliseconds, CancelToken) { return done(); };
        return s;
    }

    static QCoro::Task<USExtendedSeries> wait(std::shared_ptr<Continuation<USExtendedSeries>> slot)
    {
        co_return co_await *slot;
    }
    static QCoro::Task<void> done() { co_return; }
};

} // namespace

// One round of the loop on the main thread: the download merged, the texts and the plot
// rebuilt, and the panel painted at the window's default size.
static void loopRound(benchmark::State &state)
{
    const auto preferences = SettingsStore::inMemory();
    MarketStore store(*preferences, noQuotes(), offlineServices());
    MarketFavorites favorites(store);
    Feed feed;
    USExtendedPanel panel(store, favorites, apple, USExtendedSession::pre, feed.services());
    panel.resize(860, 560);
    panel.show();
    QCoreApplication::processEvents();
    QImage canvas(panel.size(), QImage::Format_ARGB32_Premultiplied);
    int round = 0;
    for (auto _ : state) {
        feed.reply->resume(fullSession(round++));
        // The answer resumes the loop from the event loop.
        QCoreApplication::processEvents();
        panel.render(&canvas);
        benchmark::DoNotOptimize(canvas.constBits());
    }
}
BENCHMARK(loopRound)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runBenchmarksIn<QApplication>(argc, argv);
}
