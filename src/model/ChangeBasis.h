/*
 * Lists the two bases for a futures change and converts between them and their Chinese titles.
 * rawValue holds the titles, and fromRawValue searches by comparing against it, with none for an
 * unknown title.
 */
#pragma once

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
    for (ChangeBasis basis : allCases())
        if (rawValue(basis) == raw)
            return basis;
    return std::nullopt;
}

} // namespace ChangeBases
