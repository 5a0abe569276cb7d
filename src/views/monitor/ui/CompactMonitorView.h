#pragma once

#include "views/monitor/ui/MonitorContext.h"

#include <QWidget>

class CompactMonitorToolbar;
class LazyGrid;
class MonitorWindowState;
class QAbstractButton;
class QLabel;
class QVBoxLayout;

// The monitor window in compact mode: a 30-high band with the close control on its left and
// the toolbar on its right (a press on its free part moves the window), over square tiles in
// two columns, 56-high quote rows in two columns, or the empty list's text. Backdrop: black at
// 0.65 over the window colour.
class CompactMonitorView : public QWidget
{
    Q_OBJECT

public:
    // The context and the state outlive the view.
    CompactMonitorView(const MonitorContext &context, MonitorWindowState &state, QWidget *parent = nullptr);

    CompactMonitorToolbar *toolbar() const { return m_toolbar; }
    QAbstractButton *closeButton() const { return m_close; }
    // The tile or quote grid; none while the list is empty.
    LazyGrid *grid() const { return m_grid; }
    QLabel *emptyText() const { return m_empty; }

    // Black at 0.65 over the window colour, whatever the compositor.
    static QColor backdrop();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void showContent();
    void showEmptyText();
    void followIntraday();

    const MonitorContext &m_context;
    MonitorWindowState &m_state;
    QWidget *m_band;
    QAbstractButton *m_close;
    CompactMonitorToolbar *m_toolbar;
    QVBoxLayout *m_column;
    QLabel *m_empty;
    LazyGrid *m_grid = nullptr;
    bool m_gridCharts = false;
};
