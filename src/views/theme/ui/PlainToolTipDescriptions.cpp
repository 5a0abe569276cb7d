/*
 * Copies tooltips as plain text into accessible descriptions through an event filter on the
 * application, which must exist before this object does. Each tooltip change compares the widget's
 * description with the one recorded in `m_described`, to tell its own from one set elsewhere.
 */
#include "views/theme/ui/PlainToolTipDescriptions.h"

#include "views/theme/LiteralText.h"

#include <QCoreApplication>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QWidget>

namespace {

// What the tooltip shows: our own tooltips' words as written, other rich text as QToolTip
// shows it.
QString plainText(const QString &toolTip)
{
    if (auto words = literalToolTipWords(toolTip))
        return *std::move(words);
    return Qt::mightBeRichText(toolTip) ? QTextDocumentFragment::fromHtml(toolTip).toPlainText() : toolTip;
}

} // namespace

PlainToolTipDescriptions::PlainToolTipDescriptions(QObject *parent) : QObject(parent)
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool PlainToolTipDescriptions::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ToolTipChange || !watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    const QString toolTip = widget->toolTip();
    const QString description = widget->accessibleDescription();
    const auto found = m_described.find(widget);
    // A widget not seen before gets empty values here, so a description it already has counts as
    // set on purpose.
    const Described last = found != m_described.end() ? *found : Described();
    // An emptied description does not count as set on purpose: the next tooltip change fills it
    // again.
    if (!description.isEmpty() && description != last.description)
        return false;
    if (toolTip == last.toolTip && description == last.description)
        return false;
    // Connected once per widget, at its first record. Without the removal, a new widget at the
    // same address would inherit the old record.
    if (found == m_described.end())
        connect(widget, &QObject::destroyed, this, [this](QObject *gone) { m_described.remove(gone); });
    const QString plain = plainText(toolTip);
    m_described.insert(widget, {toolTip, plain});
    // Every description set is an accessibility event, also one that changes nothing.
    if (plain != description)
        widget->setAccessibleDescription(plain);
    return false;
}
