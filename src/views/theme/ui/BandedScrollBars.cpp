#include "views/theme/ui/BandedScrollBars.h"

#include <QApplication>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOptionComplex>

namespace {

// Under the raster engine's threshold of 96 rows for one fill.
constexpr int bandRows = 64;

bool opaque(const QImage &image, int rows)
{
    for (int y = 0; y < rows; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) != 255)
                return false;
    }
    return true;
}

class BandedScrollBarStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override
    {
        const QRect area = option->rect;
        if (control != CC_ScrollBar || area.height() <= bandRows || !m_opaque ||
            painter->deviceTransform().type() > QTransform::TxTranslate) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        // Each band is drawn whole on an image of its own (the style sets clips of its own), then
        // copied: the bar covers every pixel of its frame, so the copy equals drawing in place.
        QImage band(area.width(), bandRows, QImage::Format_ARGB32_Premultiplied);
        for (int top = area.top(); top <= area.bottom(); top += bandRows) {
            const int rows = std::min(bandRows, area.bottom() + 1 - top);
            band.fill(Qt::transparent);
            {
                QPainter bandPainter(&band);
                bandPainter.translate(-area.left(), -top);
                QProxyStyle::drawComplexControl(control, option, &bandPainter, widget);
            }
            if (!opaque(band, rows)) {
                // Another style: draw in place from now on.
                m_opaque = false;
                QProxyStyle::drawComplexControl(control, option, painter, widget);
                return;
            }
            painter->drawImage(QPoint(area.left(), top), band, QRect(0, 0, area.width(), rows));
        }
    }

private:
    mutable bool m_opaque = true;
};

} // namespace

void drawInBands(QScrollBar &bar)
{
    // One for the application, over a fresh instance of its own style.
    static QPointer<BandedScrollBarStyle> style;
    if (!style) {
        style = new BandedScrollBarStyle(QStyleFactory::create(QApplication::style()->name()));
        style->setParent(qApp);
    }
    bar.setStyle(style);
}
