/*
 * Measures the two costs of a live intraday chart: showing a quote on top of a merged day, and
 * merging a fresh download of that day. Both start from a state that has already merged the same
 * day twice, and each runs for a share's session and for a round-the-clock future.
 */
#include "market/sessions/IntradayTimeline.h"
#include "sources/intraday/IntradayMergeState.h"

#include <benchmark/benchmark.h>

namespace {

IntradaySeries fullDay(const QString &day, const QStringList &minutes)
{
    IntradaySeries series{day, {}};
    // The list's size before the append serves as index, so points count from 0 and the third
    // value climbs by 0.01: index 100 gets 11.0.
    for (const QString &time : minutes)
        series.points.append({int(series.points.size()), time, 10 + series.points.size() * 0.01, 10.0, 100.0});
    return series;
}

// A state after two agreeing downloads of the whole day, as it stands late in a session.
IntradayMergeState settled(const Instrument &instrument, const IntradaySeries &day)
{
    IntradayMergeState state;
    state.merge(day, instrument);
    state.merge(day, instrument);
    return state;
}

// What every quote of the shown instrument costs: one display of the whole day.
void displayQuote(benchmark::State &state, const Instrument &instrument, const IntradaySeries &day,
                  const QString &stampDay)
{
    IntradayMergeState merge = settled(instrument, day);
    Quote quote;
    quote.symbol = instrument.symbol;
    // Reuses the last point's label, so 15:00 would become 15:00:30 and the quote falls inside an
    // existing minute.
    quote.stamp = stampDay + u' ' + day.points.constLast().time + QStringLiteral(":30");
    quote.last = 12;
    for (auto _ : state) {
        // Moves the price on each pass so that no display repeats the previous quote.
        quote.last += 0.01;
        const std::optional<IntradaySeries> shown = merge.display(quote, instrument);
        // An unchanged point count shows that the quote updated a minute instead of adding one.
        if (!shown || shown->points.size() != day.points.size())
            state.SkipWithError("the quote must land on the forming minute");
        benchmark::DoNotOptimize(shown);
    }
}

// What every download costs: one same-day merge of the whole day.
void mergeDownload(benchmark::State &state, const Instrument &instrument, const IntradaySeries &day)
{
    IntradayMergeState merge = settled(instrument, day);
    for (auto _ : state) {
        // Merging into a copy gives each pass the same settled starting state; the copy itself is
        // part of the measured time.
        IntradayMergeState copy = merge;
        benchmark::DoNotOptimize(copy.merge(day, instrument));
    }
}

const Instrument share{"sh600519", "贵州茅台"};
const Instrument crude{"hf_CL", "纽约原油"};

} // namespace

static void shareDisplay(benchmark::State &state)
{
    displayQuote(state, share, fullDay("2024-05-06", IntradayTimeline::stockMinutes()), "2024-05-06");
}
BENCHMARK(shareDisplay)->Unit(benchmark::kMicrosecond);

static void overseasDisplay(benchmark::State &state)
{
    // Minute 360 is 06:00 and 360 + 1439 = 1799 is 05:59 a day later, so the quote is stamped
    // 2024-05-07 although the series is dated 2024-05-06.
    displayQuote(state, crude, fullDay("2024-05-06", IntradayTimeline::range(360, 360 + 1439)), "2024-05-07");
}
BENCHMARK(overseasDisplay)->Unit(benchmark::kMicrosecond);

static void shareMerge(benchmark::State &state)
{
    mergeDownload(state, share, fullDay("2024-05-06", IntradayTimeline::stockMinutes()));
}
BENCHMARK(shareMerge)->Unit(benchmark::kMicrosecond);

static void overseasMerge(benchmark::State &state)
{
    mergeDownload(state, crude, fullDay("2024-05-06", IntradayTimeline::range(360, 360 + 1439)));
}
BENCHMARK(overseasMerge)->Unit(benchmark::kMicrosecond);
