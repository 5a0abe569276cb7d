#include "views/charts/MovingAverageColor.h"

#include "market/theme/Palette.h"

#include <array>
#include <cstdlib>

const QColor &maColor(qint64 index)
{
    static const std::array<const QColor *, 6> cycle{&Palette::yellow(), &Palette::purple(), &Palette::cyan(),
                                                     &Palette::orange(), &Palette::white(),  &Palette::blue()};
    // Stored settings never give a negative index; one must still not read outside the cycle.
    return *cycle[std::size_t(std::llabs(index % qint64(cycle.size())))];
}
