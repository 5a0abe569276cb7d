#include "views/theme/ui/TerminalActionButton.h"

#include "market/theme/Palette.h"
#include "views/theme/Opacity.h"
#include "views/theme/RoundedFill.h"
#include "views/theme/TerminalTypography.h"

#include <QPainter>

namespace {

// The tinted face; the button's feedback shows through behind it.
class ActionFace : public QWidget
{
public:
    ActionFace(const QString &title, const QColor &base, bool tinted)
        : m_title(title), m_base(base), m_tinted(tinted)
    {
        setFont(TerminalTypography::control());
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        return QSize(metrics.horizontalAdvance(m_title) + 20, std::max(28, metrics.height()));
    }

    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box(rect());
        fillRounded(painter, box, 5, faded(m_base, m_tinted ? 0.09 : 0.045));
        // Stroked inside the edge: the half-width pen runs a quarter point in.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(faded(m_base, 0.12), 0.5));
        painter.drawRoundedRect(box.adjusted(0.25, 0.25, -0.25, -0.25), 4.75, 4.75);
        painter.setPen(faded(m_base, m_tinted ? 1.0 : 0.88));
        painter.drawText(rect().adjusted(10, 0, -10, 0), Qt::AlignCenter | Qt::TextSingleLine, m_title);
    }

private:
    QString m_title;
    QColor m_base;
    bool m_tinted;
};

QColor baseColour(bool prominent, TerminalActionButton::Role role)
{
    if (role == TerminalActionButton::Role::destructive)
        return Palette::red();
    return prominent ? Palette::accent() : QColor(Qt::white);
}

} // namespace

TerminalActionButton::TerminalActionButton(const QString &title, bool prominent, Role role, QWidget *parent)
    : TerminalButton(new ActionFace(title, baseColour(prominent, role), prominent || role == Role::destructive),
                     parent)
{
    setAccessibleName(title);
}
