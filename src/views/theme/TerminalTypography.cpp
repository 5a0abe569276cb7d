/*
 * Makes the terminal's fonts from two family lists, one proportional and one monospaced. The two
 * sized functions build a new QFont at each call through one shared helper. The four named fonts
 * are function-local statics made on first use from the proportional family, and callers get
 * references to them.
 */
#include "views/theme/TerminalTypography.h"

#include <QStringList>

namespace TerminalTypography {

namespace {

// The one place that names font families (scripts/install-deps installs them). Chinese
// falls back to WenQuanYi, whose forms are Simplified.
const QStringList &systemFamilies()
{
    static const QStringList families{QStringLiteral("DejaVu Sans"), QStringLiteral("WenQuanYi Micro Hei")};
    return families;
}

// Same order as the proportional list: the Latin family first, the Chinese one for glyphs it
// lacks.
const QStringList &monospacedFamilies()
{
    static const QStringList families{QStringLiteral("DejaVu Sans Mono"), QStringLiteral("WenQuanYi Micro Hei Mono")};
    return families;
}

QFont font(const QStringList &families, QFont::StyleHint hint, int pixelSize, QFont::Weight weight)
{
    QFont font;
    font.setFamilies(families);
    // The hint guides Qt's choice of a substitute when none of the families is installed.
    font.setStyleHint(hint);
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

} // namespace

QFont system(int pixelSize, QFont::Weight weight)
{
    return font(systemFamilies(), QFont::SansSerif, pixelSize, weight);
}

QFont monospaced(int pixelSize, QFont::Weight weight)
{
    return font(monospacedFamilies(), QFont::Monospace, pixelSize, weight);
}

const QFont &title()
{
    static const QFont shared = system(14, QFont::DemiBold);
    return shared;
}

const QFont &body()
{
    static const QFont shared = system(12);
    return shared;
}

const QFont &control()
{
    static const QFont shared = system(11, QFont::Medium);
    return shared;
}

const QFont &caption()
{
    static const QFont shared = system(10);
    return shared;
}

} // namespace TerminalTypography
