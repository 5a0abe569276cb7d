#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// Closes a sheet on a press (left or right) outside it, while the sheet shows: a press on the
// sheet's own window is consumed, one on a window of ours kept on top passes and keeps the
// sheet, anywhere else of ours it is consumed. Presses in other applications never reach us:
// the application turning inactive closes it instead. The close is queued and happens once.
class SearchOutsideClickDismiss : public QObject
{
    Q_OBJECT

public:
    explicit SearchOutsideClickDismiss(QWidget *sheet);
    ~SearchOutsideClickDismiss() override;

    bool closing() const { return m_closing; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void close();

    QPointer<QWidget> m_sheet;
    bool m_closing = false;
};
