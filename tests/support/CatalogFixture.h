/*
 * Builds a synthetic catalog as JSON and publishes it with a manifest derived from the same bytes.
 * build() makes the groups and the matching main-contract section, contents() keeps them for the
 * whole run, and document() wraps them with a schema version and a timestamp. A test may then
 * alter that object before publish() serialises, counts, hashes and signs it, so the manifest
 * agrees with the altered document. To get a manifest that disagrees, change the returned file or
 * manifest after publish().
 */
#pragma once

#include "TestSigningKey.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>

// A shared catalog that passes every check at the minimum sizes: the seven stock and fund
// nodes at their minimum counts, 43 futures product nodes (50 nodes in all) whose first
// entries cover the six exchanges, and a main-contract section naming each product's
// delivery contract. Tests change one thing of it. Header-only: the benchmarks use it too.
namespace CatalogFixture {

inline QString stamp(const QDateTime &instant)
{
    // The Z is literal text in the format, so the conversion to UTC has to come first: 08:00 at
    // +08:00 is written as 00:00:00.000Z.
    return instant.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
}

inline QJsonObject entry(const QString &symbol, const QString &name, const QString &market, const QString &kind)
{
    return QJsonObject{{QStringLiteral("instrument"), QJsonObject{{QStringLiteral("symbol"), symbol},
                                                                  {QStringLiteral("name"), name}}},
                       {QStringLiteral("market"), market},
                       {QStringLiteral("kind"), kind}};
}

inline const QStringList &exchanges()
{
    // The order matters: futures node n takes label n % 6, so nodes 0 to 5 cover the whole list
    // and node 6 starts again at the first.
    static const QStringList labels{QStringLiteral("郑商所"), QStringLiteral("大商所"), QStringLiteral("上期所"),
                                    QStringLiteral("能源中心"), QStringLiteral("中金所"), QStringLiteral("广期所")};
    return labels;
}

// "AA", "AB", … : the product letters of the n-th futures node.
inline QString product(int n)
{
    // Base 26 with two letters: 0 gives "AA", 25 "AZ", 26 "BA" and 42, the last node in use, "BQ".
    // From 676 on, the first letter would run past Z.
    return QString(QChar(u'A' + n / 26)) + QChar(u'A' + n % 26);
}

inline QString futuresNode(int n)
{
    return product(n) + QStringLiteral("_qh");
}

constexpr int futuresNodes = 43;
// Every futures node lists its continuous contract first, then this delivery contract.
inline QString deliveryCode(int n)
{
    return product(n) + QStringLiteral("2609");
}

inline QJsonObject deliveryEntry(int n)
{
    // build() uses this both for the node's second entry and for the main-contract match, which
    // keeps the two identical. For n = 0 the symbol is "nf_AA2609".
    return entry(QStringLiteral("nf_") + deliveryCode(n), QStringLiteral("品种%1 2609").arg(n),
                 exchanges()[n % exchanges().size()], QStringLiteral("期货合约"));
}

inline QJsonObject match(const QJsonObject &catalogEntry, double openInterest = 1000, double volume = 10,
                         const QString &tradingDay = QStringLiteral("2026-01-05"))
{
    return QJsonObject{{QStringLiteral("entry"), catalogEntry},
                       {QStringLiteral("tradingDay"), tradingDay},
                       {QStringLiteral("openInterest"), openInterest},
                       {QStringLiteral("volume"), volume}};
}

// The nodes, and the main-contract section's nodes.
struct Contents
{
    // Keyed by node name, with an array of entries under each.
    QJsonObject groups;
    // Keyed by the futures node names used in groups, with an array of match() objects under each.
    QJsonObject mainContracts;
};

inline Contents build()
{
    QJsonObject groups;
    // makeEntry gets the index within the node, from 0 to count - 1, and has to turn it into a
    // distinct symbol.
    const auto fill = [&groups](const QString &node, int count, auto makeEntry) {
        QJsonArray list;
        for (int i = 0; i < count; ++i)
            list.append(makeEntry(i));
        groups.insert(node, list);
    };
    fill(QStringLiteral("sh_a"), 1800, [](int i) {
        return entry(QStringLiteral("sh%1").arg(600000 + i), QStringLiteral("沪股%1").arg(i), QStringLiteral("沪市 A 股"), QStringLiteral("股票"));
    });
    fill(QStringLiteral("sz_a"), 2000, [](int i) {
        // Numbered from 1 and padded to six digits: sz000001 to sz002000.
        return entry(QStringLiteral("sz%1").arg(i + 1, 6, 10, QChar(u'0')), QStringLiteral("深股%1").arg(i),
                     QStringLiteral("深市 A 股"), QStringLiteral("股票"));
    });
    fill(QStringLiteral("hs_bjs"), 100, [](int i) {
        return entry(QStringLiteral("bj%1").arg(920000 + i), QStringLiteral("北证%1").arg(i), QStringLiteral("北交所"), QStringLiteral("股票"));
    });
    fill(QStringLiteral("hs_s"), 100, [](int i) {
        // These share the "sh" prefix with the stocks and funds, but sh000001 to sh000100 stay
        // clear of the ranges starting at 600000 and 510000.
        return entry(QStringLiteral("sh%1").arg(i + 1, 6, 10, QChar(u'0')), QStringLiteral("指数%1").arg(i),
                     QStringLiteral("指数"), QStringLiteral("指数"));
    });
    fill(QStringLiteral("etf_hq_fund"), 1000, [](int i) {
        return entry(QStringLiteral("sh%1").arg(510000 + i), QStringLiteral("基金%1").arg(i), QStringLiteral("ETF"), QStringLiteral("ETF"));
    });
    fill(QStringLiteral("hk_stocks"), 1500, [](int i) {
        return entry(QStringLiteral("rt_hk%1").arg(i + 1, 5, 10, QChar(u'0')), QStringLiteral("港股%1").arg(i),
                     QStringLiteral("港股"), QStringLiteral("股票"));
    });
    fill(QStringLiteral("us_stocks"), 10000, [](int i) {
        // Writes i as four base-26 letters, lowest digit first, hence the prepend: 0 gives "aaaa",
        // 26 "aaba" and 9999 "aoup". Four letters allow 456,976 tickers, so 10,000 stay distinct.
        QString ticker;
        for (int k = 0, v = i; k < 4; ++k, v /= 26)
            ticker.prepend(QChar(u'a' + v % 26));
        return entry(QStringLiteral("gb_") + ticker, ticker.toUpper(), QStringLiteral("美股"), QStringLiteral("股票"));
    });

    QJsonObject section;
    for (int n = 0; n < futuresNodes; ++n) {
        // The same index rule as in deliveryEntry(), so both entries of a node carry one exchange
        // label.
        const QString label = exchanges()[n % exchanges().size()];
        groups.insert(futuresNode(n),
                      QJsonArray{entry(QStringLiteral("nf_") + product(n) + QStringLiteral("0"),
                                       QStringLiteral("品种%1连续").arg(n), label, QStringLiteral("主力连续")),
                                 deliveryEntry(n)});
        // One match per node, with the default figures of match(); a test that needs other figures
        // replaces the array in its own copy.
        section.insert(futuresNode(n), QJsonArray{match(deliveryEntry(n))});
    }
    return Contents{groups, section};
}

// Built once per program: some 16,500 entries take seconds under the sanitizers. Documents
// share them until a test changes one.
inline const Contents &contents()
{
    // A function-local static is built on the first call, so a program that doesn't ask for the
    // catalog doesn't pay for it.
    static const Contents once = build();
    return once;
}

inline QJsonObject document(const QString &generatedAt)
{
    // Both levels get the same generatedAt. The groups are implicitly shared, so changing the
    // returned object detaches a copy and leaves contents() as it was for the next test.
    return QJsonObject{{QStringLiteral("schemaVersion"), 1},
                       {QStringLiteral("generatedAt"), generatedAt},
                       {QStringLiteral("groups"), contents().groups},
                       {QStringLiteral("mainContracts"),
                        QJsonObject{{QStringLiteral("generatedAt"), generatedAt},
                                    {QStringLiteral("groups"), contents().mainContracts}}}};
}

inline QByteArray bytes(const QJsonObject &object)
{
    // QJsonObject keeps its keys sorted, so equal objects give equal bytes, and with them an equal
    // digest.
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// A catalog file as its publisher writes it, and the manifest that describes it truthfully.
struct Publication
{
    QByteArray file;
    QJsonObject manifest;
};

// `root` serialised, its manifest signed with `key`.
inline Publication publish(const QJsonObject &root, const TestSigningKey &key)
{
    // Serialised once: the digest, the size and the signature below must all describe exactly
    // these bytes.
    const QByteArray file = bytes(root);
    const QJsonObject groups = root.value(QStringLiteral("groups")).toObject();
    QJsonObject counts;
    qint64 entries = 0;
    // Counts come from root as passed, not from contents(), so a test that drops an entry still
    // gets matching totals. Main-contract matches aren't counted. An unchanged document gives 50
    // groups and 16,586 entries: 16,500 in the first seven nodes plus 2 for each of 43 futures
    // nodes. A group that isn't an array counts as 0.
    for (auto it = groups.constBegin(); it != groups.constEnd(); ++it) {
        counts.insert(it.key(), it->toArray().size());
        entries += it->toArray().size();
    }
    // Lowercase hex, used both as sha256 and inside the file name, so changed content also changes
    // the name.
    const QString digest = QString::fromLatin1(QCryptographicHash::hash(file, QCryptographicHash::Sha256).toHex());
    return {file, QJsonObject{{QStringLiteral("schemaVersion"), 1},
                              {QStringLiteral("generatedAt"), root.value(QStringLiteral("generatedAt"))},
                              {QStringLiteral("file"), QStringLiteral("catalog-") + digest + QStringLiteral(".json")},
                              {QStringLiteral("sha256"), digest},
                              {QStringLiteral("bytes"), file.size()},
                              {QStringLiteral("entryCount"), entries},
                              {QStringLiteral("groupCounts"), counts},
                              {QStringLiteral("signature"), QString::fromLatin1(key.sign(file).toBase64())}}};
}

} // namespace CatalogFixture
