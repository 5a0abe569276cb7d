#pragma once

#include <QProperty>
#include <QPropertyNotifier>
#include <QWidget>
#include <functional>

class AllChartPeriodsButtons;
class AppUpdates;
class ChartPeriodCommand;
class GroupSwitcher;
class MarketStore;
class MonitorPeriods;
class NewVersionButton;
class NightSessionFilterButton;
class QAction;
class QLabel;
class TerminalButton;
class TerminalMenuButton;

// The full monitor's tool bar: the title, the monitored group's switcher and its manager
// (Ctrl+Shift+G); the window-wide periods and the night filter; the new-version badge, the
// column layout menu (Ctrl+Alt+1 … 4) and the switch to the compact monitor (Ctrl+Alt+M).
// On one 42-high row when wide enough, else wrapped onto two or three rows: its height
// follows its width.
class MonitorToolbar : public QWidget
{
    Q_OBJECT

public:
    // `compact` and `onlyOpen` are the window's flags; they, the stores, `command`, `updates`
    // and `periods` must outlive the tool bar.
    MonitorToolbar(MarketStore &store, ChartPeriodCommand &command, QProperty<bool> &compact,
                   QProperty<bool> &onlyOpen, std::function<void(const QString &id)> openWindow, AppUpdates &updates,
                   MonitorPeriods &periods, QWidget *parent = nullptr);

    QWidget *groupSection() const { return m_group; }
    QWidget *chartSection() const { return m_chart; }
    QWidget *windowSection() const { return m_window; }
    QLabel *title() const { return m_title; }
    GroupSwitcher *groupSwitcher() const { return m_switcher; }
    TerminalButton *manageButton() const { return m_manage; }
    AllChartPeriodsButtons *periodButtons() const { return m_periods; }
    NightSessionFilterButton *filterButton() const { return m_filter; }
    NewVersionButton *newVersionButton() const { return m_newVersion; }
    TerminalMenuButton *layoutMenu() const { return m_layout; }
    QList<QAction *> layoutItems() const { return m_layoutItems; }
    TerminalButton *compactButton() const { return m_compact; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *groupSectionOf(const std::function<void(const QString &)> &openWindow);
    QWidget *chartSectionOf(ChartPeriodCommand &command, QProperty<bool> &onlyOpen, MonitorPeriods &periods);
    QWidget *windowSectionOf(QProperty<bool> &compact, AppUpdates &updates);
    void followColumns();
    void place();

    MarketStore &m_store;
    QWidget *m_group = nullptr;
    QWidget *m_chart = nullptr;
    QWidget *m_window = nullptr;
    QLabel *m_title = nullptr;
    GroupSwitcher *m_switcher = nullptr;
    TerminalButton *m_manage = nullptr;
    AllChartPeriodsButtons *m_periods = nullptr;
    NightSessionFilterButton *m_filter = nullptr;
    NewVersionButton *m_newVersion = nullptr;
    TerminalMenuButton *m_layout = nullptr;
    QList<QAction *> m_layoutItems;
    TerminalButton *m_compact = nullptr;
};
