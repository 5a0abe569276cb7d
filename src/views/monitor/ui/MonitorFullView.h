#pragma once

#include "views/monitor/ui/MonitorContext.h"

#include <QString>
#include <QWidget>

class ComparisonPanel;
class LazyGrid;
class MonitorWindowState;
class QLabel;
class QAbstractButton;
class QStackedLayout;

// The monitor window in full mode: the toolbar, the grid of chart panels (or the empty group's
// prompt) and a footer with the group's name and the quote status.
class MonitorFullView : public QWidget
{
    Q_OBJECT

public:
    // `toolbar` is placed on top. The context and the state outlive the view.
    MonitorFullView(const MonitorContext &context, MonitorWindowState &state, QWidget *toolbar,
                    QWidget *parent = nullptr);

    LazyGrid *grid() const { return m_grid; }
    // The panel of the symbol; none before it first came into view.
    ComparisonPanel *panel(const QString &symbol) const;
    QLabel *emptyTitle() const { return m_emptyTitle; }
    QAbstractButton *emptyButton() const { return m_emptyButton; }
    QLabel *emptyButtonLabel() const { return m_emptyButtonLabel; }
    QLabel *groupName() const { return m_groupName; }
    QLabel *status() const { return m_status; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showEmptyTexts();
    void showInstruments();
    void followLayout();
    void showFooter();
    void emptyAction();

    const MonitorContext &m_context;
    MonitorWindowState &m_state;
    // The grid's panels belong to this group; another one means new panels.
    QString m_gridGroup;
    QStackedLayout *m_area;
    QWidget *m_empty;
    QLabel *m_emptyTitle;
    QAbstractButton *m_emptyButton;
    QLabel *m_emptyButtonLabel;
    LazyGrid *m_grid;
    QLabel *m_groupName;
    QLabel *m_status;
};
