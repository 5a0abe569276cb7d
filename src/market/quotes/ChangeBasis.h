/*
 * Pairs the two bases with their Chinese texts and reads those texts back. The reverse lookup is
 * given allCases() and rawValue(), so a further case has to be added to both.
 */
#pragma once

#include "platform/RawValues.h"

#include <QList>
#include <QString>
#include <optional>

// The previous price a futures change is measured against.
enum class ChangeBasis { close, settlement };

namespace ChangeBases {

inline const QList<ChangeBasis> &allCases()
{
    static const QList<ChangeBasis> all{ChangeBasis::close, ChangeBasis::settlement};
    return all;
}

inline QString rawValue(ChangeBasis basis)
{
    return basis == ChangeBasis::close ? QStringLiteral("昨收") : QStringLiteral("昨结算");
}

inline std::optional<ChangeBasis> fromRawValue(QStringView raw)
{
    return RawValues::find(allCases(), rawValue, raw);
}

} // namespace ChangeBases
