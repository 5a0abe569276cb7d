/*
 * Paints a thin line along the top or left edge of a widget one pixel thick, and gives that widget
 * an accessibility interface that reports itself as invisible. The first divider built installs
 * the factory through which Qt asks for that interface.
 */
#include "views/theme/ui/TerminalDivider.h"

#include "market/theme/Palette.h"
#include "views/theme/DividerThickness.h"

#include <QAccessibleWidget>
#include <QPainter>

namespace {

class HiddenDivider final : public QAccessibleWidget
{
public:
    explicit HiddenDivider(QWidget *divider) : QAccessibleWidget(divider, QAccessible::Separator) {}

    QAccessible::State state() const override
    {
        QAccessible::State hidden = QAccessibleWidget::state();
        hidden.invisible = true;
        return hidden;
    }
};

QAccessibleInterface *dividerAccessibility(const QString &, QObject *object)
{
    // Qt offers the factory other objects too; null for anything but a divider lets it go on to
    // its other factories.
    auto *divider = qobject_cast<TerminalDivider *>(object);
    return divider ? new HiddenDivider(divider) : nullptr;
}

} // namespace

TerminalDivider::TerminalDivider(bool vertical, QWidget *parent) : QWidget(parent), m_vertical(vertical)
{
    // A function-local static, so the factory is installed once however many dividers are built.
    static const bool factoryInstalled = (QAccessible::installFactory(dividerAccessibility), true);
    Q_UNUSED(factoryInstalled);
    if (vertical) {
        setFixedWidth(1);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    } else {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
}

void TerminalDivider::setOpacity(double opacity)
{
    if (opacity == m_opacity)
        return;
    m_opacity = opacity;
    update();
}

void TerminalDivider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setOpacity(m_opacity);
    const double thickness = dividerThickness(devicePixelRatioF());
    const QRectF rule = m_vertical ? QRectF(0, 0, thickness, height()) : QRectF(0, 0, width(), thickness);
    painter.fillRect(rule, Palette::line());
}
