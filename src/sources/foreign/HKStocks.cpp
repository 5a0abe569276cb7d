/*
 * Parses the bundled Hong Kong stock list into catalog rows and keeps the application's copy for
 * the life of the process. Parsing is strict about the container and lenient about its objects: a
 * wrong root or a non-object element rejects the whole list, while an object with an unusable
 * symbol or name only loses its own row.
 */
#include "sources/foreign/HKStocks.h"

#include "market/instruments/HKStockSymbol.h"
#include "market/quotes/MarketError.h"
#include "platform/JsonFields.h"
#include "sources/catalog/BundledList.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace HKStocks {

QList<CatalogEntry> entries(const QByteArray &data)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError)
        throw JsonDecodeError(error.errorString());
    const MarketError malformed(QStringLiteral("港股目录格式异常"));
    if (!document.isArray())
        throw malformed;

    const QJsonArray array = document.array();
    QList<CatalogEntry> rows;
    rows.reserve(array.size());
    for (const QJsonValue &element : array) {
        if (!element.isObject())
            throw malformed;
        const QJsonObject object = element.toObject();
        const QJsonValue code = object.value(QLatin1StringView("symbol"));
        const QJsonValue name = object.value(QLatin1StringView("name"));
        if (!code.isString() || !name.isString() || name.toString().isEmpty())
            continue;
        const auto normal = symbol(code.toString());
        if (!normal)
            continue;
        const QJsonValue english = object.value(QLatin1StringView("engname"));
        // An English name that is missing or no text becomes none; an empty text is kept as it is.
        rows.append(CatalogEntry{Instrument{*normal, name.toString()}, QStringLiteral("港股"), QStringLiteral("股票"),
                                 english.isString() ? std::optional(english.toString()) : std::nullopt});
    }
    return rows;
}

QList<CatalogEntry> readEntries(const QString &path) { return readBundledList(path, entries); }

const QList<CatalogEntry> &bundledEntries()
{
    // The static is filled once, even when several threads call first together, and the returned
    // reference stays valid until the program ends.
    static const QList<CatalogEntry> rows = readEntries(QStringLiteral(":/HKStocks.json"));
    return rows;
}

} // namespace HKStocks
