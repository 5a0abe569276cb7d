/*
 * Reads a shipped list file whole and hands its bytes to the caller's converter, with the two
 * expected exception types turned into an empty list; others pass through.
 */
#include "sources/catalog/BundledList.h"

#include "market/quotes/MarketError.h"
#include "platform/JsonFields.h"

#include <QFile>

QList<CatalogEntry> readBundledList(const QString &path,
                                    const std::function<QList<CatalogEntry>(const QByteArray &)> &convert)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    // `readAll` has no failure result of its own, so the error state is tested afterwards.
    if (file.error() != QFileDevice::NoError)
        return {};
    try {
        return convert(data);
    } catch (const MarketError &) {
    } catch (const JsonDecodeError &) {
    }
    return {};
}
