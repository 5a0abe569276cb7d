#include "views/theme/ui/PlainToolTipDescriptions.h"

#include <QCoreApplication>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QWidget>

namespace {

// The description this filter gave a widget, told apart from one set on purpose.
constexpr char given[] = "plainToolTipDescription";

// What the tooltip shows: rich text when it looks like it, as QToolTip decides.
QString plainText(const QString &toolTip)
{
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
    const QString description = widget->accessibleDescription();
    if (!description.isEmpty() && description != widget->property(given).toString())
        return false;
    const QString plain = plainText(widget->toolTip());
    widget->setProperty(given, plain);
    widget->setAccessibleDescription(plain);
    return false;
}
