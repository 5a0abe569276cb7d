#pragma once

#include <QByteArrayView>
#include <QString>

namespace Sha256 {

// The digest as 64 lower-case hexadecimal digits.
QString hex(QByteArrayView data);

} // namespace Sha256
