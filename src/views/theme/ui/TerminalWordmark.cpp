#include "views/theme/ui/TerminalWordmark.h"

#include "market/theme/Palette.h"
#include "stores/app/AppChannel.h"
#include "views/theme/Opacity.h"
#include "views/theme/RoundedFill.h"
#include "views/theme/TerminalTypography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace {

constexpr double tracking = 1.2;

QFont tracked(QFont font)
{
    font.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    return font;
}

QLabel *word(const QString &text, const QColor &colour, const QFont &font)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

// Orange on a faint orange lozenge.
class DevelopmentBadge final : public QLabel
{
public:
    DevelopmentBadge()
    {
        setText(QStringLiteral("DEV"));
        setTextFormat(Qt::PlainText);
        setFont(tracked(TerminalTypography::monospaced(9, QFont::Bold)));
        setContentsMargins(5, 3, 5, 3);
        QPalette colours = palette();
        colours.setColor(QPalette::WindowText, Palette::orange());
        setPalette(colours);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        {
            QPainter painter(this);
            fillRounded(painter, rect(), 4, faded(Palette::orange(), 0.15));
        }
        QLabel::paintEvent(event);
    }
};

} // namespace

TerminalWordmark::TerminalWordmark(QWidget *parent) : QWidget(parent)
{
    const QFont font = tracked(TerminalTypography::monospaced(14, QFont::DemiBold));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(word(QStringLiteral("ORVEL"), Qt::white, font), 0, Qt::AlignVCenter);
    row->addWidget(word(QStringLiteral("MARKET"), Palette::accent(), font), 0, Qt::AlignVCenter);
    const bool development = AppChannel::isDevelopment();
    if (development)
        row->addWidget(new DevelopmentBadge, 0, Qt::AlignVCenter);
    row->setSizeConstraint(QLayout::SetFixedSize);
    setAccessibleName(AppChannel::name());
}
