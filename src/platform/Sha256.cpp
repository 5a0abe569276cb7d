/*
 * Hashes the bytes in one call and spells the digest as text.
 */
#include "platform/Sha256.h"

#include <QCryptographicHash>

namespace Sha256 {

QString hex(QByteArrayView data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}

} // namespace Sha256
