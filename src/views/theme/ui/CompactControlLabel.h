#pragma once

#include "views/theme/Symbol.h"

#include <QString>
#include <QWidget>
#include <optional>

class QBoxLayout;
class QSpacerItem;
class ShortcutHint;
class ShrinkingLabel;
class SymbolView;

// The face of a compact control: optional icon, title (cut at its end when short of room),
// key cap and trailing icon in one 22-high row on a rounded plate. Active draws it in the
// accent on an accent plate; otherwise white on a faint plate that brightens under the pointer.
// A segmented label draws no plate at rest. Inside a kit button, whose face is transparent to
// the mouse, it follows the pointer over the button.
class CompactControlLabel : public QWidget
{
    Q_OBJECT

public:
    struct Fields
    {
        std::optional<QString> title = {};
        std::optional<Symbol> icon = {};
        std::optional<Symbol> trailingIcon = {}; // drawn last, small and dim: Symbol::chevronDown for a menu
        std::optional<QString> keys = {};
        bool active = false;
        bool segmented = false; // sits in a segmented group
        bool expands = false;   // stretches to the width offered, content leading

        bool operator==(const Fields &) const = default;
    };

    explicit CompactControlLabel(const Fields &fields, QWidget *parent = nullptr);

    void setFields(const Fields &fields);
    const Fields &fields() const { return m_fields; }
    bool hovered() const { return m_hovered; }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void applyFields();
    void setHovered(bool hovered);

    Fields m_fields;
    bool m_hovered = false;
    SymbolView *m_icon;
    ShrinkingLabel *m_title;
    QSpacerItem *m_stretch;
    ShortcutHint *m_keys;
    SymbolView *m_trailingIcon;
    QBoxLayout *m_row;
};
