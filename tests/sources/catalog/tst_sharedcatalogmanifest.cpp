/*
 * Tests the two stages by which a shared catalog is accepted. The validate tests check a manifest
 * by itself; the decodeSnapshot tests check a file against its manifest, a public key and a fixed
 * time. initTestCase() makes one valid pair, and the data functions copy it and spoil a single
 * point. Where the content itself is to be wrong, published() changes the document first and signs
 * afterwards, so digest, counts and signature agree and the failure comes from the content check.
 */
#include "CatalogFixture.h"
#include "ErrorText.h"
#include "sources/catalog/SharedCatalogManifest.h"

#include <QTest>

namespace {

// A fixed time handed to decodeSnapshot, so the checks on future dates do not depend on the
// machine's clock.
const QDateTime now = QDateTime::fromString(QStringLiteral("2026-01-06T00:00:00.000Z"), Qt::ISODateWithMs);
const QString dated = QStringLiteral("2026-01-05T08:00:00.000Z");

} // namespace

class TestSharedCatalogManifest : public QObject
{
    Q_OBJECT

    TestSigningKey m_key;
    // The valid pair, filled once by initTestCase() and then copied, not changed, by the data
    // functions.
    QByteArray m_file;
    QJsonObject m_manifest;

    // A file changed by `change` and the truthful, signed manifest of it.
    template <typename Change>
    CatalogFixture::Publication published(Change change) const
    {
        QJsonObject root = CatalogFixture::document(dated);
        // The change comes before publishing; made afterwards, it would be caught as a bad digest
        // and the content rules would not be reached.
        change(root);
        return CatalogFixture::publish(root, m_key);
    }

    template <typename Change>
    void addGroupsRow(const char *name, const QString &failure, Change change)
    {
        const auto [file, manifest] = published([&](QJsonObject &root) {
            // A QJsonObject is a value, so the changed groups have to be written back into the
            // root.
            QJsonObject groups = root["groups"].toObject();
            change(groups);
            root["groups"] = groups;
        });
        QTest::newRow(name) << file << manifest << m_key.publicKeyBase64() << failure;
    }

private slots:
    // Qt Test runs this before the first data function, which therefore finds the valid pair
    // ready.
    void initTestCase()
    {
        const auto publication = published([](QJsonObject &) {});
        m_file = publication.file;
        m_manifest = publication.manifest;
    }

    void validate_data()
    {
        QTest::addColumn<QJsonObject>("manifest");
        QTest::addColumn<QString>("failure");
        const QString malformed = "共享目录清单不完整";
        const auto changed = [this](const char *key, const QJsonValue &value) {
            QJsonObject m = m_manifest;
            m[key] = value;
            return m;
        };
        // Changes the node counts and then recomputes entryCount from them. Without that, such a
        // row would already fail on the total and say nothing about the rule it is named for.
        const auto counts = [this](auto change) {
            QJsonObject m = m_manifest;
            QJsonObject c = m["groupCounts"].toObject();
            change(c);
            m["groupCounts"] = c;
            m["entryCount"] = [&] {
                qint64 sum = 0;
                for (const auto &v : c)
                    sum += v.toInteger();
                return sum;
            }();
            return m;
        };

        QTest::newRow("valid, 50 nodes") << m_manifest << "no error";
        QTest::newRow("49 nodes") << counts([](QJsonObject &c) { c.remove(CatalogFixture::futuresNode(0)); }) << malformed;
        QTest::newRow("schema version 2") << changed("schemaVersion", 2) << malformed;
        QTest::newRow("bytes 0") << changed("bytes", 0) << malformed;
        // The limit itself passes, one byte more does not. The real file is much smaller or larger
        // for all validate() knows, since it sees no file.
        QTest::newRow("bytes 20000000") << changed("bytes", 20'000'000) << "no error";
        QTest::newRow("bytes 20000001") << changed("bytes", 20'000'001) << malformed;
        const QString upper = m_manifest["sha256"].toString().toUpper();
        // The file name is changed along with the digest, so the two still agree and the letter
        // case is the one thing wrong.
        QJsonObject upperCase = changed("sha256", upper);
        upperCase["file"] = "catalog-" + upper + ".json";
        QTest::newRow("upper-case digest") << upperCase << malformed;
        // A well-formed name, but its digest is not the one in the sha256 key.
        QTest::newRow("file of another digest")
            << changed("file", "catalog-" + QString(64, u'0') + ".json") << malformed;
        QTest::newRow("file with a folder") << changed("file", "x/catalog-" + m_manifest["sha256"].toString() + ".json")
                                            << malformed;
        QTest::newRow("entry count off by one") << changed("entryCount", m_manifest["entryCount"].toInteger() + 1)
                                                << malformed;
        // A zero leaves the total unchanged, so the row shows that an empty node is refused for
        // its own sake.
        QTest::newRow("node count 0") << counts([](QJsonObject &c) { c["extra_qh"] = 0; }) << malformed;
        QTest::newRow("minimum node missing") << counts([](QJsonObject &c) {
            // Another node takes the place of the removed one, which keeps the number at 50 and
            // the total high. What fails is the absence of hs_bjs.
            c.remove("hs_bjs");
            c["extra_qh"] = 100'000;
        }) << malformed;
        QTest::newRow("minimum node too small") << counts([](QJsonObject &c) { c["us_stocks"] = 9999; }) << malformed;
        const QString signature = m_manifest["signature"].toString();
        QTest::newRow("signature with a line break")
            << changed("signature", signature.left(44) + "\n" + signature.mid(44)) << malformed;
        // 63 bytes encode to 84 characters without padding, so the text is valid Base64 and the
        // decoded length is what is wrong.
        QTest::newRow("signature of 63 bytes")
            << changed("signature", QString::fromLatin1(QByteArray(63, 'x').toBase64())) << malformed;
        // Two counts whose sum wraps to exactly the entry count in 64 bits.
        QJsonObject overflow = m_manifest;
        // Four counts of 2^62 add up to 2^64, which is 0 in 64-bit arithmetic. A plain sum would
        // thus equal the unchanged entryCount and let the manifest pass.
        QJsonObject overflowCounts = overflow["groupCounts"].toObject();
        for (const char *node : {"big_a", "big_b", "big_c", "big_d"})
            overflowCounts[node] = qint64(1) << 62;
        overflow["groupCounts"] = overflowCounts;
        QTest::newRow("counts whose sum overflows") << overflow << malformed;
        QJsonObject noKey = m_manifest;
        noKey.remove("signature");
        // A missing key or a value of the wrong type fails in fromJson, before validate() runs,
        // hence the JSON error.
        QTest::newRow("key missing") << noKey << "json";
        QTest::newRow("bytes as text") << changed("bytes", "100") << "json";
    }

    void validate()
    {
        QFETCH(QJsonObject, manifest);
        QFETCH(QString, failure);
        // Reading and validating share one call, so a failure of either is what gets compared.
        QCOMPARE(failureOf([&] { SharedCatalogManifest::fromJson(manifest).validate(); }), failure);
    }

    void readsAndWritesItsEightKeys()
    {
        const auto manifest = SharedCatalogManifest::fromJson(m_manifest);
        QCOMPARE(manifest.toJson(), m_manifest);
        QCOMPARE(SharedCatalogManifest::fromJson(manifest.toJson()), manifest);
        auto other = manifest;
        // Changes a count deep inside the manifest to show that equality looks into groupCounts
        // too.
        other.groupCounts["sh_a"] += 1;
        QVERIFY(!(other == manifest));
    }

    void decodeSnapshot_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QJsonObject>("manifest");
        QTest::addColumn<QString>("publicKey");
        QTest::addColumn<QString>("failure");
        const QString unverified = "共享目录校验失败";
        const QString incomplete = "共享目录内容不完整";
        const QString key = m_key.publicKeyBase64();

        QTest::newRow("valid") << m_file << m_manifest << key << "no error";
        // A trailing space is still valid JSON, but the bytes are no longer those that were
        // signed.
        QTest::newRow("a byte more") << m_file + " " << m_manifest << key << unverified;
        QByteArray changedByte = m_file;
        // Overwrites the first byte of a multi-byte character, so the length stays right and the
        // digest differs. The text is broken as well, yet the error is that of verification, which
        // comes before parsing.
        changedByte[changedByte.indexOf("沪股7")] = 'x';
        QTest::newRow("a changed byte") << changedByte << m_manifest << key << unverified;
        QJsonObject badSignature = m_manifest;
        // The right file signed by a fresh key: size and digest hold, and the signature check
        // alone can refuse it.
        badSignature["signature"] = QString::fromLatin1(TestSigningKey().sign(m_file).toBase64());
        QTest::newRow("signature of another key") << m_file << badSignature << key << unverified;
        QTest::newRow("wrong key") << m_file << m_manifest << TestSigningKey().publicKeyBase64() << unverified;
        QTest::newRow("empty key") << m_file << m_manifest << QString() << unverified;
        QTest::newRow("key of 31 bytes") << m_file << m_manifest << QString::fromLatin1(QByteArray(31, 'k').toBase64())
                                         << unverified;
        QTest::newRow("key without padding") << m_file << m_manifest << key.chopped(1) << unverified;

        // Moves the catalog's date and its section's date together; if they differed, the row
        // would fail as a section of another version.
        const auto aheadBy = [this](int seconds) {
            return published([seconds](QJsonObject &root) {
                const QString ahead = CatalogFixture::stamp(now.addSecs(seconds));
                root["generatedAt"] = ahead;
                QJsonObject section = root["mainContracts"].toObject();
                section["generatedAt"] = ahead;
                root["mainContracts"] = section;
            });
        };
        // 299 seconds ahead of the fixed time is tolerated, 301 is not.
        const auto [ahead299, manifest299] = aheadBy(299);
        QTest::newRow("299 s ahead") << ahead299 << manifest299 << key << "no error";
        const auto [ahead301, manifest301] = aheadBy(301);
        // The reader's section check sees the future date first.
        QTest::newRow("301 s ahead") << ahead301 << manifest301 << key << "OSS 主力目录不完整";

        const auto [noSection, noSectionManifest] = published([](QJsonObject &root) { root.remove("mainContracts"); });
        QTest::newRow("no section") << noSection << noSectionManifest << key << "共享目录缺少同版本的主力目录";
        const auto [olderSection, olderSectionManifest] = published([](QJsonObject &root) {
            QJsonObject section = root["mainContracts"].toObject();
            section["generatedAt"] = "2026-01-05T07:00:00.000Z";
            root["mainContracts"] = section;
        });
        QTest::newRow("section of another version") << olderSection << olderSectionManifest << key
                                                    << "共享目录缺少同版本的主力目录";

        // The manifest counts the added entry, so the counts agree and the repeated symbol is the
        // fault found.
        addGroupsRow("symbol in two nodes", incomplete, [](QJsonObject &groups) {
            QJsonArray list = groups["hs_bjs"].toArray();
            list.append(groups["sh_a"].toArray().first());
            groups["hs_bjs"] = list;
        });
        addGroupsRow("no futures node starts with one exchange", incomplete, [](QJsonObject &groups) {
            // Later entries of a node may carry the label: only first entries count.
            for (const QString &node : groups.keys()) {
                // keys() returned a separate list, so writing to groups inside the loop does not
                // disturb it.
                if (!node.endsWith("_qh"))
                    continue;
                QJsonArray list = groups[node].toArray();
                QJsonObject first = list.first().toObject();
                if (first["market"] == "广期所") {
                    first["market"] = "郑商所";
                    list.replace(0, first);
                    groups[node] = list;
                }
            }
        });
        // Correctly signed, so verification passes and the text in place of a number is met while
        // reading the snapshot.
        const auto [textVersion, textVersionManifest] = published([](QJsonObject &root) { root["schemaVersion"] = "1"; });
        QTest::newRow("no snapshot of the right shape") << textVersion << textVersionManifest << key << "json";

        QJsonObject otherDate = m_manifest;
        // The same instant in other digits. It is refused because the two dates must match as
        // text.
        otherDate["generatedAt"] = "2026-01-05T08:00:00.0Z";
        QTest::newRow("manifest date written differently") << m_file << otherDate << key << incomplete;
        QJsonObject otherCounts = m_manifest;
        QJsonObject counts = otherCounts["groupCounts"].toObject();
        // Moves one entry from a futures node to us_stocks: the total stays equal and the minimum
        // is kept, so the manifest validates and just the comparison with the file fails.
        counts[CatalogFixture::futuresNode(0)] = counts[CatalogFixture::futuresNode(0)].toInteger() - 1;
        counts["us_stocks"] = counts["us_stocks"].toInteger() + 1;
        otherCounts["groupCounts"] = counts;
        QTest::newRow("node counts disagree") << m_file << otherCounts << key << incomplete;
        QJsonObject malformedManifest = m_manifest;
        // decodeSnapshot validates the manifest first, so this is reported as a malformed manifest
        // and not as a file of the wrong size.
        malformedManifest["bytes"] = 0;
        QTest::newRow("malformed manifest") << m_file << malformedManifest << key << "共享目录清单不完整";
    }

    void decodeSnapshot()
    {
        QFETCH(QByteArray, file);
        QFETCH(QJsonObject, manifest);
        QFETCH(QString, publicKey);
        QFETCH(QString, failure);
        QCOMPARE(failureOf([&] { SharedCatalogManifest::fromJson(manifest).decodeSnapshot(file, publicKey, now); }),
                 failure);
    }
};

QTEST_GUILESS_MAIN(TestSharedCatalogManifest)
#include "tst_sharedcatalogmanifest.moc"
