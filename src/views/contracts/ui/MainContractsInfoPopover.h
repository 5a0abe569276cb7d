#pragma once

#include <QPointer>
#include <QWidget>

class MainContractsStore;
class QLabel;

// What the directory is: how main contracts are chosen and, when known, when it was last
// updated. A popup beside its anchor; a click outside closes it, and a click on the anchor
// only closes it, so the anchor's toggle does not open it again at once.
class MainContractsInfoPopover : public QWidget
{
    Q_OBJECT

public:
    MainContractsInfoPopover(const MainContractsStore &directory, QWidget *anchor);

    // None when the directory has no date.
    QLabel *updatedLabel() const { return m_updated; }
    // Places the popover to the right of the anchor, top-aligned with it (left of it when the
    // screen has no room on the right, and always on the screen), and shows it.
    void open();

signals:
    void closed();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QPointer<QWidget> m_anchor;
    QLabel *m_updated = nullptr;
};
