#pragma once

#include "views/theme/Symbol.h"

#include <QString>
#include <QWidget>
#include <optional>

// The face of a small control of the compact monitor's toolbar: an icon (20 × 22) or a short
// title (27 × 22) on a rounded plate, in the accent while active.
class CompactTinyControl : public QWidget
{
    Q_OBJECT

public:
    CompactTinyControl(std::optional<Symbol> icon, const QString &title, QWidget *parent = nullptr);

    void setActive(bool active);
    void setIcon(Symbol icon);
    bool active() const { return m_active; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<Symbol> m_icon;
    QString m_title;
    bool m_active = false;
};
