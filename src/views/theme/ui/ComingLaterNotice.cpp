/*
 * Shows one centred, muted line in a padded widget, made of the feature's name followed by a fixed
 * sentence.
 */
#include "views/theme/ui/ComingLaterNotice.h"

#include "market/theme/Palette.h"
#include "views/theme/TerminalTypography.h"

#include <QLabel>
#include <QVBoxLayout>

ComingLaterNotice::ComingLaterNotice(const QString &feature, QWidget *parent) : QWidget(parent)
{
    auto *label = new QLabel(text(feature), this);
    label->setFont(TerminalTypography::body());
    label->setAlignment(Qt::AlignCenter);
    // A changed copy of the label's own palette, so only the text colour differs from what it
    // inherits.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Palette::muted());
    label->setPalette(palette);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 32, 32, 32);
    layout->addWidget(label);
}

// Static, so the same sentence can be had without building the widget.
QString ComingLaterNotice::text(const QString &feature)
{
    return feature + QStringLiteral("尚未完成，将在后续版本提供");
}
