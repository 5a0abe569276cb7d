#include "market/sessions/IntradayTimeline.h"

#include <benchmark/benchmark.h>

namespace {

// Days of a full axis with a point on every scheduled minute.
QList<IntradaySeries> fullDays(const QStringList &minutes, int count)
{
    QList<IntradaySeries> days;
    for (int d = 0; d < count; ++d) {
        IntradaySeries series{QStringLiteral("2024-05-%1").arg(6 + d, 2, 10, QLatin1Char('0')), {}};
        for (const QString &time : minutes)
            series.points.append({int(series.points.size()), time, 3000 + series.points.size() * 0.1, 3000.0, 10.0});
        days.append(series);
    }
    return days;
}

void build(benchmark::State &state, const Instrument &instrument, const QList<IntradaySeries> &days)
{
    const qsizetype expected = days.size() * days.constFirst().points.size();
    for (auto _ : state) {
        const IntradayTimeline timeline(instrument, days);
        benchmark::DoNotOptimize(timeline.samples.constData());
        if (timeline.samples.size() != expected)
            state.SkipWithError("every point needs a sample");
    }
    state.SetItemsProcessed(state.iterations() * expected);
}

} // namespace

// The main intraday chart of an A-share with four previous days and today.
static void shareFiveDays(benchmark::State &state)
{
    build(state, {"sh600519", "贵州茅台"}, fullDays(IntradayTimeline::stockMinutes(), 5));
}
BENCHMARK(shareFiveDays)->Unit(benchmark::kMicrosecond);

// The largest axis: an overseas future, five whole days.
static void overseasFiveDays(benchmark::State &state)
{
    build(state, {"hf_CL", "原油"}, fullDays(IntradayTimeline::range(360, 360 + 1439), 5));
}
BENCHMARK(overseasFiveDays)->Unit(benchmark::kMicrosecond);

// A night-session future: the schedule scans every point for night minutes.
static void copperFiveDays(benchmark::State &state)
{
    const QList<IntradaySeries> days = fullDays(IntradayTimeline::scheduledMinutes({"nf_CU0", "沪铜"}, {}), 5);
    build(state, {"nf_CU0", "沪铜"}, days);
}
BENCHMARK(copperFiveDays)->Unit(benchmark::kMicrosecond);
