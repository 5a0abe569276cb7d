#pragma once

class QWidget;

// The branded dark frame of a window. Title bars belong to the window manager here, so the
// styling is the window's own background: `Palette.bg` behind all its content. `hidesTitle`
// is kept for the windows that ask for it; the window manager decides about its title.
class TerminalWindowAppearance
{
public:
    explicit TerminalWindowAppearance(bool enabled = true, bool hidesTitle = false)
        : m_enabled(enabled), m_hidesTitle(hidesTitle)
    {
    }

    bool enabled() const { return m_enabled; }
    bool hidesTitle() const { return m_hidesTitle; }

    // Disabled, it takes away only what an enabled one put there; a window it never styled
    // stays as it is.
    void apply(QWidget &window) const;

private:
    bool m_enabled;
    bool m_hidesTitle;
};
