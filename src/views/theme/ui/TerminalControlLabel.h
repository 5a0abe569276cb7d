#pragma once

#include "views/theme/Symbol.h"

#include <QWidget>
#include <optional>

class QLabel;
class ShortcutHint;
class SymbolView;

// The face of a tool-bar control: optional icon, title and key cap in one 28-high row, at
// least 28 wide (a lone icon, or nothing, makes a square). Active draws it in the accent.
class TerminalControlLabel : public QWidget
{
    Q_OBJECT

public:
    explicit TerminalControlLabel(QWidget *parent = nullptr);

    void setTitle(const std::optional<QString> &title);
    void setIcon(std::optional<Symbol> icon);
    void setKeys(const std::optional<QString> &keys);
    void setActive(bool active);
    void setForeground(const QColor &colour);

    std::optional<QString> title() const;
    std::optional<Symbol> icon() const;
    bool active() const { return m_active; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void applyColour();

    SymbolView *m_icon;
    QLabel *m_title;
    ShortcutHint *m_keys;
    bool m_active = false;
    QColor m_foreground;
};
