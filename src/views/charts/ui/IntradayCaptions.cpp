#include "views/charts/ui/IntradayCaptions.h"

#include "market/theme/Palette.h"
#include "views/charts/IntradayColours.h"

#include <QLabel>

QLabel *captionLabel(const QString &text, const QColor &colour, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, colour);
    label->setPalette(colours);
    return label;
}

IntradayCaptions::IntradayCaptions(QWidget *parent)
    : price(captionLabel(QStringLiteral("价格"), IntradayColours::price(), parent)),
      average(captionLabel(QStringLiteral("均价"), IntradayColours::average(), parent)),
      day(captionLabel(QString(), Palette::muted(), parent))
{
}
