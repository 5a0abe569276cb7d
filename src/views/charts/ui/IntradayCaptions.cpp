/*
 * Creates the header labels for the given parent: two with fixed texts, and a muted day label that
 * starts empty for its host to fill.
 */
#include "views/charts/ui/IntradayCaptions.h"

#include "market/theme/Palette.h"
#include "views/charts/IntradayColours.h"

#include "views/theme/ui/PlainLabel.h"

#include <QLabel>

IntradayCaptions::IntradayCaptions(QWidget *parent)
    : price(plainLabel(QStringLiteral("价格"), std::nullopt, IntradayColours::price(), parent)),
      average(plainLabel(QStringLiteral("均价"), std::nullopt, IntradayColours::average(), parent)),
      day(plainLabel(QString(), std::nullopt, Palette::muted(), parent))
{
}
