/*
 * Makes a fresh Ed25519 pair per object, hands out the public half as Base64 and signs messages
 * with the private half, so signatures check only against the same object's key.
 */
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

// An Ed25519 key pair made at run time, for signing test files. Header-only: the
// benchmarks use it as well.
class TestSigningKey
{
public:
    TestSigningKey() : m_key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"), &EVP_PKEY_free)
    {
        if (!m_key)
            throw std::runtime_error("no Ed25519 key");
    }

    QString publicKeyBase64() const
    {
        // A raw Ed25519 public key is 32 bytes, 44 characters in Base64. The length goes in as the
        // buffer's capacity.
        QByteArray raw(32, '\0');
        size_t length = size_t(raw.size());
        EVP_PKEY_get_raw_public_key(m_key.get(), reinterpret_cast<unsigned char *>(raw.data()), &length);
        return QString::fromLatin1(raw.toBase64());
    }

    QByteArray sign(QByteArrayView message) const
    {
        const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
        QByteArray signature(64, '\0');
        size_t length = size_t(signature.size());
        // The digest stays null because Ed25519 hashes internally, and it signs in one call, not
        // in update steps.
        if (EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, m_key.get()) != 1
            || EVP_DigestSign(context.get(), reinterpret_cast<unsigned char *>(signature.data()), &length,
                              reinterpret_cast<const unsigned char *>(message.data()), size_t(message.size())) != 1)
            throw std::runtime_error("Ed25519 signing failed");
        return signature;
    }

private:
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> m_key;
};
