/*
 * Turns the JSON of a US stock list into catalog rows, from bytes given to `page` or from a file
 * or resource through `readEntries`. A fault in the outer structure rejects the whole page, while
 * an unusable symbol costs only its own row. The list's own total is range-checked and passed on,
 * but not compared with the rows read.
 */
#include "sources/catalog/USStockList.h"

#include "market/instruments/USIndices.h"
#include "market/instruments/USStocks.h"
#include "market/quotes/MarketError.h"
#include "platform/JsonFields.h"
#include "sources/catalog/BundledList.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace USStocks {

namespace {

// The count as a whole number, given as a JSON number or as decimal text with optional sign.
std::optional<qint64> wholeCount(const QJsonValue &value)
{
    if (value.isDouble()) {
        const double number = value.toDouble();
        // Up to 1e15 a double holds whole numbers exactly and the cast fits. 12.0 gives 12, 12.5
        // gives nothing.
        if (std::floor(number) != number || std::abs(number) > 1e15)
            return std::nullopt;
        return qint64(number);
    }
    // Fifteen digits at most keep the conversion below from overflowing. "+12" gives 12; "1e3" and
    // "12 " give nothing.
    static const QRegularExpression integer(QRegularExpression::anchoredPattern(QStringLiteral("[+-]?[0-9]{1,15}")));
    if (value.isString() && integer.match(value.toString()).hasMatch())
        return value.toString().toLongLong();
    return std::nullopt;
}

bool isIndexSymbol(const QString &symbol)
{
    const auto &indices = USIndices::products();
    return std::any_of(indices.cbegin(), indices.cend(),
                       [&](const USIndices::Product &p) { return p.symbol == symbol; });
}

} // namespace

Page page(const QByteArray &data)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError)
        throw JsonDecodeError(error.errorString());
    const MarketError malformed(QStringLiteral("美股目录格式异常"));
    if (!document.isObject())
        throw malformed;
    const QJsonObject root = document.object();
    const auto count = wholeCount(root.value(QLatin1StringView("count")));
    if (!count || *count < 1 || *count > 99999)
        throw malformed;
    const QJsonValue rows = root.value(QLatin1StringView("data"));
    const QJsonArray array = rows.toArray();
    // `toArray` gives an empty array for any other type, so reading before the type test is
    // harmless. A single element that is no object rejects the page.
    if (!rows.isArray() || array.isEmpty()
        || !std::all_of(array.begin(), array.end(), [](const QJsonValue &row) { return row.isObject(); }))
        throw malformed;

    // The size is taken before rows are skipped: three rows, one of them an index, give a size of
    // 3 and two entries.
    Page result{*count, {}, array.size()};
    for (const QJsonValue &element : array) {
        const QJsonObject row = element.toObject();
        const QJsonValue ticker = row.value(QLatin1StringView("symbol"));
        if (!ticker.isString())
            continue;
        const auto stored = symbol(ticker.toString());
        if (!stored || isIndexSymbol(*stored))
            continue;
        const QJsonValue name = row.value(QLatin1StringView("name"));
        // The ticker stands in when the name is missing or not text. The English name is kept in
        // the entry even when a Chinese one is shown.
        const QString english = name.isString() ? name.toString() : ticker.toString();
        const QString chinese = row.value(QLatin1StringView("cname")).toString().trimmed();
        result.entries.append(CatalogEntry{Instrument{*stored, chinese.isEmpty() ? english : chinese},
                                           QStringLiteral("美股"), QStringLiteral("股票"), english});
    }
    return result;
}

QList<CatalogEntry> readEntries(const QString &path)
{
    return readBundledList(path, [](const QByteArray &data) { return page(data).entries; });
}

const QList<CatalogEntry> &bundledEntries()
{
    // The list is built once, on first use, and callers share it by reference. If that read yields
    // nothing, the list stays empty for the life of the process.
    static const QList<CatalogEntry> rows = readEntries(QStringLiteral(":/USStocks.json"));
    return rows;
}

} // namespace USStocks
