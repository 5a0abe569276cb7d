/*
 * Measures how long Orvel::parseQuotes takes on one text that mixes six symbol forms. statement()
 * writes each symbol as an assignment, mixedAnswer() joins 160 of them into one string, and
 * parseQuotesOf100Symbols builds that string before the timed loop, so only parsing is timed.
 * Sixty of the statements are "_i" info lines, which must not count as quotes of their own.
 */
#include "sources/quotes/OrvelQuoteList.h"

#include <benchmark/benchmark.h>

namespace {

QString statement(const QString &symbol, const QStringList &fields)
{
    // The two-argument arg() fills both places in one pass, so a "%1" inside the fields is not
    // taken for a placeholder.
    return QStringLiteral("var hq_str_%1=\"%2\";\n").arg(symbol, fields.join(u','));
}

// A quote-list answer of 100 symbols of mixed markets, with their info lines.
QString mixedAnswer()
{
    QString text;
    for (int i = 0; i < 40; ++i) {
        QStringList a{"贵州茅台", "1500.00", "1490.00", "1510.50", "1520.00", "1480.00", "1510.40", "1510.50", "2500000",
                      "3775000000.5"};
        // Ten pairs, from 100 at 1510.40 to 1000 at 1511.30, follow the ten leading fields; the
        // three appended next bring the statement to 33.
        for (int k = 0; k < 10; ++k)
            a << QString::number(100 * (k + 1)) << QString::number(1510.4 + 0.1 * k, 'f', 2);
        a << "2026-12-16" << "15:00:03" << "00";
        const QString symbol = QStringLiteral("sh6%1").arg(i, 5, 10, QChar(u'0'));
        text += statement(symbol, a);
        QStringList info(25, "x");
        info[24] = "1639.00|1341.00";
        text += statement(symbol + "_i", info);
    }
    for (int i = 0; i < 20; ++i) {
        const QString symbol = QStringLiteral("nf_RB%1").arg(2701 + i);
        text += statement(symbol, {"螺纹钢", "145959", "3120", "3150", "3100", "0", "3125", "3126", "3125", "0", "3110",
                                   "15", "22", "1500000", "800000", "0", "0", "2026-12-16"});
        QStringList info(9, "");
        info[3] = "SHFE";
        text += statement(symbol + "_i", info);
    }
    for (int i = 0; i < 10; ++i) {
        // Another nf_ layout than the one above: 50 fields with the name last, at index 49,
        // instead of 18 with the name first.
        QStringList f(50, "0");
        f[0] = "612.00";
        f[3] = "613.2";
        f[9] = "660";
        f[10] = "560";
        f[14] = "611";
        f[36] = "2026-12-16";
        f[37] = "14:59:59";
        f[49] = "黄金连续";
        text += statement(QStringLiteral("nf_AU%1").arg(i), f);
    }
    for (int i = 0; i < 10; ++i)
        text += statement(QStringLiteral("rt_hk%1").arg(i + 1, 5, 10, QChar(u'0')),
                          {"TENCENT", "腾讯控股", "380.000", "378.400", "385.000", "376.200", "382.600", "4.200", "1.110",
                           "382.400", "382.600", "8812345678.000", "23100000", "0", "0", "0", "0", "2026/12/16", "16:08"});
    for (int i = 0; i < 10; ++i) {
        QStringList us(27, "0");
        us[0] = "苹果";
        us[1] = "250.10";
        us[3] = "2026-12-16 08:59:30";
        us[21] = "250.90";
        us[22] = "0.32";
        us[23] = "0.80";
        us[24] = "Dec 15 07:59PM EST";
        us[25] = "Dec 15 04:00PM EST";
        us[26] = "249.00";
        text += statement(QStringLiteral("gb_tick%1").arg(i), us);
    }
    for (int i = 0; i < 10; ++i)
        text += statement(QStringLiteral("hf_C%1").arg(i), {"70.25", "0.5", "70.24", "70.26", "71.00", "69.80", "14:59:59",
                                                           "69.90", "70.00", "123456", "12", "15", "2026-12-16", "原油"});
    return text;
}

void parseQuotesOf100Symbols(benchmark::State &state)
{
    const QString answer = mixedAnswer();
    // Checked once, untimed: a parse that loses symbols is reported as an error instead of being
    // timed as a fast one.
    if (Orvel::parseQuotes(answer).size() != 100)
        state.SkipWithError("the answer does not give 100 quotes");
    for (auto _ : state)
        benchmark::DoNotOptimize(Orvel::parseQuotes(answer));
}

} // namespace

BENCHMARK(parseQuotesOf100Symbols)->Unit(benchmark::kMicrosecond);
