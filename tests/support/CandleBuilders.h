#pragma once

#include "market/series/Candle.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTest>
#include <optional>
#include <utility>

// Candles in tests: built from their figures, listed by time, and shown in QCOMPARE failures.
// Header-only: Candle belongs to the core library.

inline Candle bar(const QString &time, double open, double high, double low, double close, double volume = 0,
                  std::optional<QString> source = std::nullopt)
{
    return Candle{time, open, high, low, close, volume, std::move(source)};
}

inline QStringList times(const QList<Candle> &candles)
{
    QStringList result;
    for (const Candle &candle : candles)
        result.append(candle.time);
    return result;
}

inline char *toString(const Candle &c)
{
    return QTest::toString(QStringLiteral("%1 o%2 h%3 l%4 c%5 v%6 %7")
                               .arg(c.time)
                               .arg(c.open)
                               .arg(c.high)
                               .arg(c.low)
                               .arg(c.close)
                               .arg(c.volume)
                               .arg(c.sourceSymbol.value_or(QStringLiteral("-"))));
}
