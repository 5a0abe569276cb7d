#pragma once

#include "views/theme/Symbol.h"

#include <QWidget>
#include <optional>

// A button label of an optional icon, an optional title and a key cap. It is as wide as all
// of it (a long title is never cut) and at least 24 high.
class ShortcutActionLabel : public QWidget
{
    Q_OBJECT

public:
    ShortcutActionLabel(std::optional<QString> title, std::optional<Symbol> icon, const QString &keys,
                        QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};
