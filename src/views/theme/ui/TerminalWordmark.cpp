/*
 * Assembles a fixed-size logo from two coloured words and, in a development channel, a badge, and
 * presents it to assistive tools as one text. The labels have no parent until the row adopts them.
 * A factory that recognises the widget by type supplies its accessibility interface, and the
 * accessible name set at the end of the constructor stands in for the separate labels.
 */
#include "views/theme/ui/TerminalWordmark.h"

#include "market/theme/Palette.h"
#include "stores/app/AppChannel.h"
#include "views/theme/Opacity.h"
#include "views/theme/RoundedFill.h"
#include "views/theme/TerminalTypography.h"

#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace {

constexpr double tracking = 1.2;

QFont tracked(QFont font)
{
    // AbsoluteSpacing adds pixels to each letter's advance, so the three letters of the badge gain
    // 3.6 in all.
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
        // The margins enlarge the label's size hint; the fill covers them too, while the text
        // stays inside.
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
            // The scope ends this painter before QLabel::paintEvent() opens its own on the same
            // widget. Filling afterwards would tint the text.
            QPainter painter(this);
            fillRounded(painter, rect(), 4, faded(Palette::orange(), 0.15));
        }
        QLabel::paintEvent(event);
    }
};

// The name as one element: its words and badge are drawing, not separate texts to read.
class AccessibleWordmark final : public QAccessibleWidget
{
public:
    explicit AccessibleWordmark(QWidget *wordmark) : QAccessibleWidget(wordmark, QAccessible::StaticText) {}

    // These four overrides have to agree, so that no route, by count, index or position, leads to
    // the labels.
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
};

QAccessibleInterface *wordmarkAccessibility(const QString &, QObject *object)
{
    auto *wordmark = qobject_cast<TerminalWordmark *>(object);
    return wordmark ? new AccessibleWordmark(wordmark) : nullptr;
}

} // namespace

TerminalWordmark::TerminalWordmark(QWidget *parent) : QWidget(parent)
{
    // Installed once, and before setAccessibleName() below: Qt keeps the interface it first
    // creates for an object, so a factory added after that would not affect it.
    static const bool factoryInstalled = (QAccessible::installFactory(wordmarkAccessibility), true);
    Q_UNUSED(factoryInstalled);
    const QFont font = tracked(TerminalTypography::monospaced(14, QFont::DemiBold));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(word(QStringLiteral("ORVEL"), Qt::white, font), 0, Qt::AlignVCenter);
    row->addWidget(word(QStringLiteral("MARKET"), Palette::accent(), font), 0, Qt::AlignVCenter);
    const bool development = AppChannel::isDevelopment();
    if (development)
        row->addWidget(new DevelopmentBadge, 0, Qt::AlignVCenter);
    // Holds the widget at the row's size hint, so it is wider with the badge and does not stretch
    // when its parent offers more room.
    row->setSizeConstraint(QLayout::SetFixedSize);
    setAccessibleName(AppChannel::name());
}
