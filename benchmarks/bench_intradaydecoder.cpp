/*
 * Times IntradayDecoder::rows on one fixed encoded day and reports row and byte throughput. The
 * payload exists before the loop starts, so an iteration covers the decoding and the release of
 * the returned rows. The last row count leaves the loop to validate the run and to scale the item
 * rate.
 */
#include "sources/decoder/IntradayDecoder.h"

#include <benchmark/benchmark.h>

namespace {

// The 242-minute day of the compact-history test data (tests/data/compact-history/136-level0-242.json),
// the largest payload the decoder meets in practice.
const QString fullDay = QStringLiteral(
    "IC/o9CJjEBYAAANC4RTGEYQdtA9rPZgaTOEAXHBUSkXQHB8hlqlOC4DgrBI3IKBACzoA1yASHAyh0IgPW2aZCjsgZAlUCY6F"
    "iFssBEAG1oLHqXHgkUEsORTFGG05AqfM6IgPoO2guKVAQlTcCoV5CAUc0RF4noUQ/4odqGDUe62B6msKAEDNADnCQQzojAec"
    "+HjG/lIFgbqKWgT1jGH1/He1kg9z+iHlHOs0e0RAfEcDSCwOd0RAfsSFlRxI09H7bTtgphcCw6GPPQClD22uSHT28oD9EBQk"
    "2B0lOAxgVQ3xQHB8RlUS9oRjgCUyRiA6B/xCVJuMAmmRoMvnCwP0AUMAQTuETgUmB62T4A1t/Ag2aDAQBWU/gZWBIhCg24Sm"
    "6IgP8POALjI43OJDYSYojAQAfssLmAGyWpHKGHwEqIFF6HKCABc4V44idKc4hDAWPNwHDYAwWGAcNmjzQHe6IgHAkxIPNqDA"
    "GTAoMCA8VjCMOHg7MA6LAAaIAZ6uVAYcLAVJAgwKgcZ8cQUVKDIxkrIEKmwB8S+DIQDI9xCAAM7C51ZUgIqpqQyOVDAqwEwM"
    "cAgMCAdkfBYoD0jHAOpRHB8hgmDs97TAmCzKAa6agcKJoxIACMMwq+TAQSwP25PbACRDgSWAIoUA6LbgovIsIhgEGSkpAbVw"
    "4DpJAQ/zDkZEhNx5Kgsk8OC4DmbHguwQRDeHHlHMFA2SDg2GOah5xHUWGQXFOFgoACakgaqjAe8mzFGWYVgT3AY6TAOXQgJE"
    "c41TB3gZ8jX20kwJvOJ4PtODcXTwD8zYALZG4T1qiOC4D8YGdEwHaKTKG1N4YbltBIHxqjA+gDZEqMDxAMM17IgPe/jDAnQd"
    "4DPuFw4XD8qaBjQN4vOm9OC4jsvyOAMyHoRLAwuKAqTDEBZRBS66SABjKFAcaHIWHNDg2qpjA+Qd7AEr8gluZOwYQLFFbBGd"
    "MPszAUHEAZd4YD8KIIGbCLIrJgh/uwh+yBMzl0BWQ1avjA0B");

void decodeFullDay(benchmark::State &state)
{
    qsizetype rows = 0;
    for (auto _ : state) {
        const QList<QJsonObject> decoded = IntradayDecoder::rows(fullDay);
        rows = decoded.size();
        benchmark::DoNotOptimize(decoded.constData());
    }
    // One check after the loop is enough, since each iteration decodes the same string, and it
    // keeps the comparison out of the timed part.
    if (rows != 242)
        state.SkipWithError("the payload did not decode to 242 rows");
    state.SetItemsProcessed(state.iterations() * rows);
    // Counts one byte per character of the encoded text, not the size of the decoded rows.
    state.SetBytesProcessed(state.iterations() * fullDay.size());
}
BENCHMARK(decodeFullDay);

} // namespace
