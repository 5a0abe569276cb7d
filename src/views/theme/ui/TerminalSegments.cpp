/*
 * Shows a row of equally stretched buttons and marks those matching the stored value. A click goes
 * through choose(), which stores the value, refreshes every segment and then signals if the value
 * changed; setSelection() does the same without the signal. Segment i belongs to choice i, a
 * pairing made in the constructor and relied on by showSelection().
 */
#include "views/theme/ui/TerminalSegments.h"

#include "market/theme/Palette.h"
#include "views/theme/Opacity.h"
#include "views/theme/RoundedFill.h"
#include "views/theme/TerminalTypography.h"
#include "views/theme/ui/TerminalButton.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {

class SegmentFace : public QWidget
{
public:
    explicit SegmentFace(const QString &text) : m_text(text)
    {
        setFont(TerminalTypography::control());
        setFixedHeight(26);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    void setSelected(bool selected)
    {
        m_selected = selected;
        update();
    }

    // Leaves 8 on each side, matching the inset in paintEvent(): text 40 wide asks for 56, and a
    // narrower segment elides it.
    QSize sizeHint() const override { return QSize(QFontMetrics(font()).horizontalAdvance(m_text) + 16, 26); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        if (m_selected)
            fillRounded(painter, rect(), 5, faded(Palette::accent(), 0.1));
        painter.setPen(m_selected ? Palette::accent() : white(0.8));
        const QRect inner = rect().adjusted(8, 0, -8, 0);
        painter.drawText(inner, Qt::AlignCenter | Qt::TextSingleLine,
                         painter.fontMetrics().elidedText(m_text, Qt::ElideRight, inner.width()));
    }

private:
    QString m_text;
    bool m_selected = false;
};

} // namespace

TerminalSegments::TerminalSegments(const QString &title, const QList<Choice> &choices, QWidget *parent)
    : QWidget(parent), m_choices(choices)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(2);
    for (const Choice &choice : choices) {
        auto *segment = new TerminalButton(new SegmentFace(choice.second), this);
        // Checked is how the selected segment is told to assistive tools.
        segment->setCheckable(true);
        segment->setAccessibleName(title + u'：' + choice.second);
        connect(segment, &QAbstractButton::clicked, this, [this, value = choice.first] { choose(value); });
        row->addWidget(segment, 1, Qt::AlignVCenter);
        m_segments.append(segment);
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    showSelection();
}

void TerminalSegments::setSelection(const QVariant &value)
{
    m_selection = value;
    showSelection();
}

void TerminalSegments::choose(const QVariant &value)
{
    // Compared before setSelection() overwrites the old value. setSelection() runs even when
    // nothing changed: clicking the selected segment has made Qt uncheck it, and showSelection()
    // checks it again.
    const bool changed = value != m_selection;
    setSelection(value);
    if (changed)
        emit selectionChanged(value);
}

void TerminalSegments::showSelection()
{
    for (qsizetype i = 0; i < m_segments.size(); ++i) {
        // An unset selection matches nothing, not even a choice whose own value is an invalid
        // QVariant, which would compare equal.
        const bool selected = m_selection.isValid() && m_choices[i].first == m_selection;
        m_segments[i]->setChecked(selected);
        static_cast<SegmentFace *>(m_segments[i]->face())->setSelected(selected);
    }
}

void TerminalSegments::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Radius 7 is the segments' 5 plus the margin of 2, so the corners run parallel.
    fillRounded(painter, rect(), 7, white(0.035));
}
