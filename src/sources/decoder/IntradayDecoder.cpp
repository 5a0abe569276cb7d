/*
 * Turns a payload text into rows by reading a 12-bit format and a 6-bit level, then handing the
 * same reader, now past that header, to the matching decoder. Unreadable text, an unknown format,
 * an unsupported level and a malformed body all end as an empty list.
 */
#include "sources/decoder/IntradayDecoder.h"

#include "sources/decoder/CompactBitReader.h"
#include "sources/decoder/CompactDailyBars.h"
#include "sources/decoder/CompactExtendedBars.h"
#include "sources/decoder/CompactMalformed.h"
#include "sources/decoder/CompactMinuteLine.h"

namespace IntradayDecoder {

namespace {

enum Format : qint64 { MinuteLine = 136, DailyBars = 1479, ExtendedBars = 3466 };

} // namespace

QList<QJsonObject> rows(QStringView text)
{
    using namespace CompactHistory;
    auto reader = BitReader::fromText(text);
    if (!reader)
        return {};
    try {
        const qint64 format = reader->u(12);
        // The level is stored with its six bits inverted: 63 means level 0 and 61 means level 2.
        const qint64 level = 63 ^ reader->u(6);
        switch (format) {
        case MinuteLine:
            return level <= 2 ? minuteLine(*reader, static_cast<int>(level)) : QList<QJsonObject>();
        case DailyBars:
            return level == 0 ? dailyBars(*reader) : QList<QJsonObject>();
        case ExtendedBars:
            return level == 0 ? extendedBars(*reader) : QList<QJsonObject>();
        default:
            // The trading-date list and the other formats of the service carry none of these rows.
            return {};
        }
    } catch (const Malformed &) {
        return {};
    }
}

} // namespace IntradayDecoder
