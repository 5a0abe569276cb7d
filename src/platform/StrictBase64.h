#pragma once

#include <QByteArray>
#include <QStringView>
#include <optional>

namespace StrictBase64 {

// Standard Base64 with padding and nothing else: no line breaks, blanks, URL-safe
// letters or missing "=". None for any other text.
std::optional<QByteArray> decode(QStringView text);

} // namespace StrictBase64
