/*
 * Gives a window the theme's background and can undo it. The former palette and fill flag live in
 * properties on the window, so one instance can undo what another applied, and applying twice
 * keeps the first record.
 */
#include "views/theme/ui/TerminalWindowAppearance.h"

#include "market/theme/Palette.h"

#include <QPalette>
#include <QVariant>
#include <QWidget>

namespace {

// What the window had before the first styling, kept on the window itself.
const char *const previousPaletteKey = "terminalAppearance.previousPalette";
// Holds a valid bool, false included, while the window is styled, so its presence is the styled
// mark. The palette entry cannot serve: it stays invalid for an inherited palette.
const char *const previousFillKey = "terminalAppearance.previousFill";

} // namespace

void TerminalWindowAppearance::apply(QWidget &window) const
{
    const bool styled = window.property(previousFillKey).isValid();
    if (!m_enabled) {
        if (!styled)
            return;
        const QVariant previous = window.property(previousPaletteKey);
        // An inherited palette is inherited again.
        window.setPalette(previous.isValid() ? previous.value<QPalette>() : QPalette());
        window.setAutoFillBackground(window.property(previousFillKey).toBool());
        // Setting an invalid QVariant removes a dynamic property, so the window counts as unstyled
        // again.
        window.setProperty(previousPaletteKey, QVariant());
        window.setProperty(previousFillKey, QVariant());
        return;
    }
    if (!styled) {
        // Has to run before setPalette() below, which sets WA_SetPalette itself.
        window.setProperty(previousPaletteKey,
                           window.testAttribute(Qt::WA_SetPalette) ? QVariant(window.palette()) : QVariant());
        window.setProperty(previousFillKey, window.autoFillBackground());
    }
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, Palette::bg());
    window.setPalette(palette);
    window.setAutoFillBackground(true);
}
