#include "views/theme/TextFit.h"

std::pair<QString, double> fitText(const QString &text, const QFontMetricsF &metrics, double room,
                                   double smallestScale)
{
    const double natural = metrics.horizontalAdvance(text);
    if (natural <= room)
        return {text, 1.0};
    if (natural * smallestScale <= room)
        return {text, room / natural};
    return {metrics.elidedText(text, Qt::ElideRight, room / smallestScale), smallestScale};
}
