#pragma once

#include "market/series/Period.h"

#include <QList>
#include <QWidget>
#include <functional>

class TerminalButton;

// The tab bar above a chart: "分时", one tab per period, and the host's options at the end,
// moved to a second row when they do not fit beside the tabs. Holds no state: a click reports
// the wanted period and intraday flag, and the host rebuilds the toolbar.
class TerminalChartToolbar : public QWidget
{
    Q_OBJECT

public:
    using Select = std::function<void(Period period, bool intraday)>;

    // The toolbar takes `options`; it is shown only while `intraday` is off.
    TerminalChartToolbar(Period period, bool intraday, bool supportsMinutes, Select select, QWidget *options,
                         QWidget *parent = nullptr);

    // "分时" first, then the periods in order.
    const QList<TerminalButton *> &tabs() const { return m_tabs; }
    QWidget *tabsRow() const { return m_tabsRow; }
    QWidget *options() const { return m_options; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<TerminalButton *> m_tabs;
    QWidget *m_tabsRow;
    QWidget *m_options;
};
