#pragma once

#include "market/instruments/Instrument.h"

#include <QStringList>
#include <QWidget>
#include <optional>

// The label of the related-instrument menu in a compact tile: the link symbol while the
// instrument has links, its stock-market tag, then its name, on one line `width` × 20. A long
// line shrinks to 85 % and is then cut at the end of the name.
class RelatedWidgetLabel : public QWidget
{
    Q_OBJECT

public:
    RelatedWidgetLabel(const Instrument &instrument, const QString &name, int width, QWidget *parent = nullptr);

    void setLinked(bool linked);

    // What is drawn: the scale of the fonts, and the runs' texts (the link run as "link").
    double shownScale() const { return fit().scale; }
    QStringList shownRuns() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Fit
    {
        double scale;
        QString name;
    };
    Fit fit() const;
    // The link and tag runs' width at full size, the spaces included.
    double leadWidth() const;

    std::optional<QString> m_tag;
    QString m_name;
    int m_width;
    bool m_linked = false;
};
