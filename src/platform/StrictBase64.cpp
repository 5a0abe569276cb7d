#include "platform/StrictBase64.h"

namespace StrictBase64 {

std::optional<QByteArray> decode(QStringView text)
{
    // Qt's strict mode still takes text without its padding ("AAA").
    if (text.size() % 4 != 0)
        return std::nullopt;
    for (QChar c : text)
        if (c.unicode() > 0x7f)
            return std::nullopt;
    auto result = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return std::nullopt;
    return std::move(result.decoded);
}

} // namespace StrictBase64
