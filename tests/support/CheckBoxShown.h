#pragma once

#include <QCheckBox>
#include <QImage>
#include <QString>
#include <QStyle>
#include <QStyleOptionButton>
#include <cstdlib>

// How many of the pixels on the edge of a check box's indicator stand out from the background
// beside it, as its window shows them: a box the user can see shows most of them, checked or not.
struct CheckBoxEdge
{
    int shown = 0;
    int edge = 0;

    bool visible() const { return shown * 2 > edge; }
    QString text() const { return QStringLiteral("%1 of %2 edge pixels show").arg(shown).arg(edge); }
};

inline CheckBoxEdge checkBoxEdge(QCheckBox &box)
{
    QWidget *window = box.window();
    QStyleOptionButton option;
    option.initFrom(&box);
    const QRect indicator = box.style()
                                ->subElementRect(QStyle::SE_CheckBoxIndicator, &option, &box)
                                .translated(box.mapTo(window, QPoint()));
    const QImage image = window->grab().toImage();
    const QColor background = image.pixelColor(indicator.left() - 3, indicator.center().y());
    const auto stands = [&](int x, int y) {
        const QColor colour = image.pixelColor(x, y);
        return std::abs(colour.red() - background.red()) + std::abs(colour.green() - background.green())
            + std::abs(colour.blue() - background.blue())
            > 60;
    };
    CheckBoxEdge counted;
    const auto count = [&](int x, int y) {
        ++counted.edge;
        counted.shown += stands(x, y);
    };
    for (int x = indicator.left(); x <= indicator.right(); ++x) {
        count(x, indicator.top());
        count(x, indicator.bottom());
    }
    for (int y = indicator.top() + 1; y < indicator.bottom(); ++y) {
        count(indicator.left(), y);
        count(indicator.right(), y);
    }
    return counted;
}
