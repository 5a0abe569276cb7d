#pragma once

#include <QWidget>
#include <functional>

class MarketViewState;
class QLabel;
class QMenu;
class QuoteSummary;
class TerminalButton;

// One item of the benchmark strip: the benchmark chosen for group `index` with its quote. A
// click selects it; the chevron in its corner switches to the group's next benchmark. The
// caller calls `showState` when the store changes.
class BenchmarkItem : public QWidget
{
    Q_OBJECT

public:
    BenchmarkItem(MarketViewState &state, int index, std::function<void(const QString &id)> openWindow,
                  QWidget *parent = nullptr);

    TerminalButton *button() const { return m_button; }
    TerminalButton *cycleButton() const { return m_cycle; }
    QLabel *nameLabel() const { return m_name; }
    QLabel *unitLabel() const { return m_unit; }
    QuoteSummary *summary() const { return m_summary; }
    QLabel *failedLabel() const { return m_failed; }
    // The accent bar of the selected benchmark.
    bool marked() const;

    void showState();
    // The context menu: groups, and pinning the benchmark to the menu bar. Owned by `parent`.
    QMenu *buildMenu(QWidget *parent);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    MarketViewState &m_state;
    const int m_index;
    std::function<void(const QString &)> m_openWindow;
    TerminalButton *m_button;
    TerminalButton *m_cycle;
    QLabel *m_name;
    QLabel *m_unit;
    QuoteSummary *m_summary;
    QLabel *m_failed;
};
