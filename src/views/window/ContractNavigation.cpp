/*
 * Steps through a list by index arithmetic and keeps no state between calls.
 */
#include "views/window/ContractNavigation.h"

namespace ContractNavigation {

std::optional<QString> next(const QStringList &symbols, const QString &selected, int direction)
{
    if (symbols.isEmpty())
        return std::nullopt;
    const bool forward = direction > 0;
    const qsizetype position = symbols.indexOf(selected);
    if (position < 0)
        return forward ? symbols.first() : symbols.last();
    const qsizetype count = symbols.size();
    // Adding count - 1 steps back without going negative: of 3 symbols, from 0, (0 + 2) % 3 = 2.
    return symbols[(position + (forward ? 1 : count - 1)) % count];
}

} // namespace ContractNavigation
