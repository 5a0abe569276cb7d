#pragma once

#include <QByteArrayView>

// Ed25519 signature check over a whole message held in memory.
namespace Ed25519 {

// True only for a 32-byte raw public key, a 64-byte signature and a signature that
// the key made over exactly these bytes.
bool verify(QByteArrayView publicKey, QByteArrayView signature, QByteArrayView message);

} // namespace Ed25519
