/*
 * Builds the alert apart from running it, so the box can be had without blocking.
 */
#include "views/updates/ui/ShareNoticeBox.h"

#include "views/updates/AppUpdates.h"

std::unique_ptr<QMessageBox> shareNoticeBox(const ShareNotice &notice, QWidget *parent)
{
    auto box = std::make_unique<QMessageBox>(parent);
    box->setIcon(QMessageBox::Information);
    // Markup in the notice's texts is shown as typed.
    box->setTextFormat(Qt::PlainText);
    box->setText(notice.message);
    box->setInformativeText(notice.informativeText);
    box->setDefaultButton(box->addButton(notice.button, QMessageBox::AcceptRole));
    return box;
}

void showShareNotice(const ShareNotice &notice)
{
    // The temporary owns the box until exec() returns, then deletes it.
    shareNoticeBox(notice)->exec();
}
