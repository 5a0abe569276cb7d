/*
 * Reads the catalog manifest from JSON, writes it back, and turns the catalog bytes it describes
 * into a snapshot. Decoding JSON checks only that the keys are there with the right types; the
 * rules of the form wait for `validate`, which `decodeSnapshot` runs first. After that the raw
 * bytes must match in size, digest and signature before they are parsed, and the parsed snapshot
 * must then agree with the manifest. The order matters, because later steps rely on what earlier
 * ones proved. A broken rule ends the call with an exception and changes nothing.
 */
#include "sources/catalog/SharedCatalogManifest.h"

#include "market/quotes/MarketError.h"
#include "platform/Ed25519.h"
#include "platform/JsonFields.h"
#include "platform/Sha256.h"
#include "platform/StrictBase64.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QRegularExpression>
#include <QSet>

namespace {

const QString malformed = QStringLiteral("共享目录清单不完整");
const QString unverified = QStringLiteral("共享目录校验失败");
const QString incomplete = QStringLiteral("共享目录内容不完整");

// The futures product nodes together must cover every domestic exchange.
const QSet<QString> &exchanges()
{
    static const QSet<QString> labels{QStringLiteral("郑商所"), QStringLiteral("大商所"), QStringLiteral("上期所"),
                                      QStringLiteral("能源中心"), QStringLiteral("中金所"), QStringLiteral("广期所")};
    return labels;
}

} // namespace

const QMap<QString, qint64> &SharedCatalogManifest::minimumGroups()
{
    static const QMap<QString, qint64> table{
        {QStringLiteral("sh_a"), 1800},        {QStringLiteral("sz_a"), 2000},
        {QStringLiteral("hs_bjs"), 100},       {QStringLiteral("hs_s"), 100},
        {QStringLiteral("etf_hq_fund"), 1000}, {QStringLiteral("hk_stocks"), 1500},
        {QStringLiteral("us_stocks"), 10000},
    };
    return table;
}

void SharedCatalogManifest::validate() const
{
    // One per thread: a QRegularExpression is reentrant, not thread-safe, and worker threads check catalog rows.
    static thread_local const QRegularExpression fileName(
        QRegularExpression::anchoredPattern(QStringLiteral("catalog-[a-f0-9]{64}\\.json")));
    const MarketError rejected(malformed);
    // The digest itself is only measured for length. Its lower-case hexadecimal form follows from
    // the two file name checks together: the name must have the pattern and must also be built
    // from this digest. A name that passes therefore holds no path separator.
    if (schemaVersion != 1 || !fileName.match(file).hasMatch() || sha256.size() != 64
        || file != QStringLiteral("catalog-") + sha256 + QStringLiteral(".json"))
        throw rejected;
    // The upper bound equals the size limit of `SharedCatalogClient::download`, so a manifest
    // cannot announce a file the download would refuse.
    if (bytes < 1 || bytes > 20'000'000)
        throw rejected;

    // Counts come from outside: an overflowing sum is a malformed manifest, not a wrap.
    qint64 sum = 0;
    for (const qint64 count : groupCounts)
        if (__builtin_add_overflow(sum, count, &sum))
            throw rejected;
    if (sum != entryCount || groupCounts.size() < 50)
        throw rejected;
    // A matching sum does not prove its parts: 60 and -10 add up to 50 as well. `decodeSnapshot`
    // also relies on this, since groups whose sizes match these counts cannot be empty.
    for (const qint64 count : groupCounts)
        if (count < 1)
            throw rejected;
    // A missing node reads as 0 and so fails its minimum like a short one.
    for (auto it = minimumGroups().cbegin(); it != minimumGroups().cend(); ++it)
        if (groupCounts.value(it.key(), 0) < it.value())
            throw rejected;

    // Only the form is checked here, 64 bytes once decoded. Whether the signature fits the file is
    // decided in `decodeSnapshot`.
    const auto decoded = StrictBase64::decode(signature);
    if (!decoded || decoded->size() != 64)
        throw rejected;
}

BundledCatalog SharedCatalogManifest::decodeSnapshot(const QByteArray &data, const QString &publicKey,
                                                     const QDateTime &now) const
{
    validate();

    const MarketError failed(unverified);
    // The cheap size comparison comes first, so bytes of the wrong length are never hashed.
    if (data.size() != bytes)
        throw failed;
    if (Sha256::hex(data) != sha256)
        throw failed;
    const auto key = StrictBase64::decode(publicKey);
    const auto signatureBytes = StrictBase64::decode(signature);
    // The signature covers the file's bytes and not the manifest, which is why date, counts and
    // nodes are compared with the parsed snapshot below.
    if (!key || !signatureBytes || !Ed25519::verify(*key, *signatureBytes, data))
        throw failed;

    // Parsing waits until here so that the snapshot reader sees signed bytes only.
    BundledCatalog snapshot = BundledCatalog::decode(data, now);

    // The section is optional in a snapshot but required in a shared one. The two times are
    // compared as text, so the same instant written differently is refused.
    if (!snapshot.mainContracts || snapshot.mainContracts->generatedAt != snapshot.generatedAt)
        throw MarketError(QStringLiteral("共享目录缺少同版本的主力目录"));

    const MarketError disagrees(incomplete);
    if (snapshot.generatedAt != generatedAt)
        throw disagrees;
    // Equal sizes, together with every snapshot node being found in the manifest below, mean that
    // both hold exactly the same nodes.
    if (snapshot.groups.size() != groupCounts.size())
        throw disagrees;
    qsizetype total = 0;
    for (auto it = snapshot.groups.cbegin(); it != snapshot.groups.cend(); ++it) {
        const auto count = groupCounts.constFind(it.key());
        if (count == groupCounts.cend() || *count != it->size())
            throw disagrees;
        total += it->size();
    }
    const auto date = snapshot.generatedDate();
    // The difference is positive when the snapshot is dated after `now`. Four minutes ahead passes
    // as clock drift, six minutes fails, and a past date gives a negative value and passes.
    if (!date || now.msecsTo(*date) > 300'000)
        throw disagrees;

    // The set counts distinct symbols. The group sizes already add up to `entryCount`, so a symbol
    // listed twice, in one group or in two, leaves the set smaller and fails the comparison below.
    QSet<QString> symbols;
    symbols.reserve(total);
    QSet<QString> labels;
    for (auto it = snapshot.groups.cbegin(); it != snapshot.groups.cend(); ++it) {
        for (const CatalogEntry &entry : *it)
            symbols.insert(entry.instrument.symbol);
        // The first entry's market stands for its whole node. `constFirst` needs a non-empty list,
        // which the counts of at least 1 guarantee.
        if (it.key().endsWith(QLatin1StringView("_qh")))
            labels.insert(it->constFirst().market);
    }
    if (symbols.size() != entryCount)
        throw disagrees;
    // Further labels do no harm; only a missing one is refused.
    for (const QString &label : exchanges())
        if (!labels.contains(label))
            throw disagrees;
    return snapshot;
}

SharedCatalogManifest SharedCatalogManifest::fromJson(const QJsonObject &object)
{
    SharedCatalogManifest manifest;
    manifest.schemaVersion = JsonFields::requireInteger(object, QStringLiteral("schemaVersion"));
    manifest.generatedAt = JsonFields::requireString(object, QStringLiteral("generatedAt"));
    manifest.file = JsonFields::requireString(object, QStringLiteral("file"));
    manifest.sha256 = JsonFields::requireString(object, QStringLiteral("sha256"));
    manifest.bytes = JsonFields::requireInteger(object, QStringLiteral("bytes"));
    manifest.entryCount = JsonFields::requireInteger(object, QStringLiteral("entryCount"));
    const QJsonObject counts = JsonFields::requireObject(object, QStringLiteral("groupCounts"));
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it)
        manifest.groupCounts.insert(it.key(), JsonFields::requireInteger(counts, it.key()));
    manifest.signature = JsonFields::requireString(object, QStringLiteral("signature"));
    return manifest;
}

SharedCatalogManifest SharedCatalogManifest::decode(const QByteArray &data)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError)
        throw JsonDecodeError(error.errorString());
    if (!document.isObject())
        throw JsonDecodeError(QStringLiteral("a manifest is not a JSON object"));
    return fromJson(document.object());
}

// Writes the same eight keys that `fromJson` requires, without checking any value.
QJsonObject SharedCatalogManifest::toJson() const
{
    QJsonObject counts;
    for (auto it = groupCounts.cbegin(); it != groupCounts.cend(); ++it)
        counts.insert(it.key(), it.value());
    return QJsonObject{
        {QStringLiteral("schemaVersion"), schemaVersion}, {QStringLiteral("generatedAt"), generatedAt},
        {QStringLiteral("file"), file},                   {QStringLiteral("sha256"), sha256},
        {QStringLiteral("bytes"), bytes},                 {QStringLiteral("entryCount"), entryCount},
        {QStringLiteral("groupCounts"), counts},          {QStringLiteral("signature"), signature},
    };
}
