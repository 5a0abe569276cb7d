/*
 * Pins down what signature checking, SHA-256 digests, strict Base64 and date parsing accept, and
 * what they refuse. Slots ending in _data build rows, and QTest runs the slot of the same name
 * without that ending once per row, so a new case is usually just a new row. A refusal is a normal
 * result here: the verifier answers false, and the two decoders return an empty optional.
 */
#include "TestSigningKey.h"
#include "platform/Ed25519.h"
#include "platform/InternetDateTime.h"
#include "platform/Sha256.h"
#include "platform/StrictBase64.h"

#include <QTest>

class TestSignaturesAndDigests : public QObject
{
    Q_OBJECT

private slots:
    // The first row is a genuine key, signature and message; each later row spoils one of the
    // three, so a failing row points at the input that was not checked. Wrong lengths are tried
    // next to the 32-byte key and the 64-byte signature.
    void ed25519_data()
    {
        QTest::addColumn<QByteArray>("publicKey");
        QTest::addColumn<QByteArray>("signature");
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<bool>("valid");

        const TestSigningKey key, other;
        const QByteArray message = "catalog bytes\n";
        const QByteArray raw = QByteArray::fromBase64(key.publicKeyBase64().toLatin1());
        const QByteArray signature = key.sign(message);
        QByteArray flipped = signature;
        // Flips the lowest bit of the eleventh byte, so the length stays 64 and only the value is
        // wrong. The copy detaches on this write, which keeps signature intact for the other rows.
        flipped[10] = char(flipped[10] ^ 1);

        QTest::newRow("good") << raw << signature << message << true;
        QTest::newRow("message changed") << raw << signature << QByteArray("catalog bytes") << false;
        QTest::newRow("signature changed") << raw << flipped << message << false;
        QTest::newRow("other key") << QByteArray::fromBase64(other.publicKeyBase64().toLatin1()) << signature << message
                                   << false;
        QTest::newRow("63-byte signature") << raw << signature.left(63) << message << false;
        // The + binds tighter than <<, so the zero byte is joined to the signature before it
        // enters the row.
        QTest::newRow("65-byte signature") << raw << signature + '\0' << message << false;
        QTest::newRow("31-byte key") << raw.left(31) << signature << message << false;
        QTest::newRow("empty key") << QByteArray() << signature << message << false;
    }

    void ed25519()
    {
        QFETCH(QByteArray, publicKey);
        QFETCH(QByteArray, signature);
        QFETCH(QByteArray, message);
        QFETCH(bool, valid);
        QCOMPARE(Ed25519::verify(publicKey, signature, message), valid);
    }

    // Fixes the text form as well as the value: 32 bytes become 64 digits, and empty input still
    // has a digest.
    void sha256IsLowerCaseHex()
    {
        QCOMPARE(Sha256::hex("abc"), QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
        QCOMPARE(Sha256::hex(""), QStringLiteral("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
    }

    void strictBase64_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("padded") << "AAA=" << true << QByteArray(2, '\0');
        QTest::newRow("full") << "YWJj" << true << QByteArray("abc");
        QTest::newRow("empty") << "" << true << QByteArray();
        QTest::newRow("missing padding") << "AAA" << false << QByteArray();
        // QByteArray::fromBase64 skips characters outside the alphabet by default, so this row and
        // the blank one tell the strict decoder from the lenient one.
        QTest::newRow("line break") << "YWJj\nYWJj" << false << QByteArray();
        QTest::newRow("trailing line break") << "YWJjYWJj\n" << false << QByteArray();
        QTest::newRow("blank") << "YW Jj" << false << QByteArray();
        QTest::newRow("url-safe letter") << "YW-j" << false << QByteArray();
        QTest::newRow("padding inside") << "AA==AA==" << false << QByteArray();
        QTest::newRow("full-width letter") << QString::fromUtf8("ＹWJj") << false << QByteArray();
    }

    void strictBase64()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(QByteArray, bytes);
        const auto decoded = StrictBase64::decode(text);
        QCOMPARE(decoded.has_value(), ok);
        // A failed QCOMPARE leaves the function, so this dereference is reached only when a value
        // is present.
        if (ok)
            QCOMPARE(*decoded, bytes);
    }

    void dateWithFraction_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("utc"); // empty: refused
        QTest::newRow("Z") << "2026-01-05T08:30:00.125Z" << "2026-01-05T08:30:00.125Z";
        QTest::newRow("one digit") << "2026-01-05T08:30:00.1Z" << "2026-01-05T08:30:00.100Z";
        // 08:30 at eight hours ahead of UTC is 00:30 UTC on the same day.
        QTest::newRow("offset") << "2026-01-05T08:30:00.000+08:00" << "2026-01-05T00:30:00.000Z";
        QTest::newRow("no fraction") << "2026-01-05T08:30:00Z" << "";
        QTest::newRow("no zone") << "2026-01-05T08:30:00.000" << "";
        QTest::newRow("compact offset") << "2026-01-05T08:30:00.000+0800" << "";
        QTest::newRow("space for T") << "2026-01-05 08:30:00.000Z" << "";
        QTest::newRow("month 13") << "2026-13-05T08:30:00.000Z" << "";
        QTest::newRow("February 30") << "2026-02-30T08:30:00.000Z" << "";
        QTest::newRow("minute 60") << "2026-01-05T08:60:00.000Z" << "";
        QTest::newRow("trailing text") << "2026-01-05T08:30:00.000Zx" << "";
    }

    void dateWithFraction()
    {
        QFETCH(QString, text);
        QFETCH(QString, utc);
        const auto parsed = InternetDateTime::parseWithFraction(text);
        // An empty utc cell means refusal. Accepted dates are compared in UTC with three fraction
        // digits, which is why .1 comes back as .100.
        QCOMPARE(parsed.has_value(), !utc.isEmpty());
        if (parsed)
            QCOMPARE(parsed->toUTC().toString(Qt::ISODateWithMs), utc);
    }
};

QTEST_GUILESS_MAIN(TestSignaturesAndDigests)
#include "tst_signaturesanddigests.moc"
