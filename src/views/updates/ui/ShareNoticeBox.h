#pragma once

#include <QMessageBox>
#include <memory>

struct ShareNotice;

// The alert of a copied download link, with its one button.
std::unique_ptr<QMessageBox> shareNoticeBox(const ShareNotice &notice, QWidget *parent = nullptr);
// Shows the alert modally and returns once it is closed; the application's share notice.
void showShareNotice(const ShareNotice &notice);
