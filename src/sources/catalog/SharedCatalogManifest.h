#pragma once

#include "sources/catalog/BundledCatalog.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QMap>
#include <QString>

// The small unsigned file that describes the current shared catalog file. It is trusted
// only as far as the signed file agrees with it.
struct SharedCatalogManifest
{
    qint64 schemaVersion = 1;
    QString generatedAt;
    // "catalog-" + sha256 + ".json"
    QString file;
    // 64 lower-case hexadecimal digits
    QString sha256;
    qint64 bytes = 0;
    qint64 entryCount = 0;
    QMap<QString, qint64> groupCounts;
    // Standard Base64 of the 64-byte Ed25519 signature over the file's bytes.
    QString signature;

    // MarketError "共享目录清单不完整" when any rule of the form is broken.
    void validate() const;

    // The verified snapshot of the file's bytes, checked against `publicKey` (32 bytes in
    // standard Base64) and dated against `now`. Failures: `validate()`'s; "共享目录校验失败"
    // for size, digest, key or signature; the snapshot reader's; "共享目录缺少同版本的主力目录";
    // "共享目录内容不完整" when the snapshot and this manifest disagree, the snapshot is dated
    // in the future or an exchange's futures are missing. Touches no state.
    BundledCatalog decodeSnapshot(const QByteArray &data, const QString &publicKey, const QDateTime &now) const;

    // The nodes every shared catalog must have and their minimum entry counts.
    static const QMap<QString, qint64> &minimumGroups();

    // All eight keys required; JsonDecodeError otherwise.
    static SharedCatalogManifest fromJson(const QJsonObject &object);
    // The JSON reader over a whole document.
    static SharedCatalogManifest decode(const QByteArray &data);
    QJsonObject toJson() const;

    bool operator==(const SharedCatalogManifest &) const = default;
};
