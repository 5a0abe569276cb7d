#pragma once

#include <QList>
#include <QWidget>
#include <functional>

class BenchmarkItem;
class MarketViewState;
class TerminalDivider;

// The row of market benchmarks above the quote detail: one item per benchmark group sharing
// the width, divided by vertical rules, with a rule along the bottom.
class BenchmarkStrip : public QWidget
{
    Q_OBJECT

public:
    // `state` and its store must outlive the widget.
    BenchmarkStrip(MarketViewState &state, std::function<void(const QString &id)> openWindow,
                   QWidget *parent = nullptr);

    QList<BenchmarkItem *> items() const { return m_items; }
    QList<TerminalDivider *> dividers() const { return m_dividers; }

private:
    void showState();

    QList<BenchmarkItem *> m_items;
    QList<TerminalDivider *> m_dividers;
};
