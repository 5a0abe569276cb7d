#include "market/theme/Palette.h"

namespace Palette {

const QColor &bg()
{
    static const QColor colour = QColor::fromRgbF(0.035f, 0.043f, 0.05f, 1.0f);
    return colour;
}

const QColor &red()
{
    static const QColor colour = QColor::fromRgbF(1.0f, 0.32f, 0.38f, 1.0f);
    return colour;
}

const QColor &green()
{
    static const QColor colour = QColor::fromRgbF(0.18f, 0.8f, 0.61f, 1.0f);
    return colour;
}

} // namespace Palette
