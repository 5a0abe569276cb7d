/*
 * Builds the row of benchmark items and passes store changes on to them. The number of items is
 * read once, in the constructor, so later signals refresh the existing items but add or remove
 * none. The items do not listen to the store's signals themselves; the strip connects once for all
 * of them.
 */
#include "views/market/ui/BenchmarkStrip.h"

#include "stores/market/MarketStore.h"
#include "views/market/MarketViewState.h"
#include "views/market/ui/BenchmarkItem.h"
#include "views/theme/ui/TerminalDivider.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

BenchmarkStrip::BenchmarkStrip(MarketViewState &state, std::function<void(const QString &)> openWindow,
                               QWidget *parent)
    : QWidget(parent)
{
    // The strip takes the width it is given but keeps the height its contents ask for.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    MarketStore &store = state.store();
    const qsizetype count = store.benchmarks().size();
    for (int index = 0; index < int(count); ++index) {
        // Dividers go only between items: three items get two.
        if (index > 0) {
            auto *divider = new TerminalDivider(true);
            row->addWidget(divider);
            m_dividers.append(divider);
        }
        auto *item = new BenchmarkItem(state, index, openWindow);
        // Equal stretch shares the width among the items, while the dividers, with none, keep
        // their own width.
        row->addWidget(item, 1);
        m_items.append(item);
    }
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(row);
    column->addWidget(new TerminalDivider);

    // No first call to showState is needed here, since each item fills itself when it is built.
    for (const auto changed : {&MarketStore::benchmarkSymbolsChanged, &MarketStore::quotesChanged,
                               &MarketStore::failedSymbolsChanged, &MarketStore::selectedChanged,
                               &MarketStore::changeBasisChanged, &MarketStore::changeReferencesChanged,
                               &MarketStore::overseasCacheChanged, &MarketStore::overseasDayChanged,
                               &MarketStore::supplementalLimitsChanged})
        connect(&store, changed, this, &BenchmarkStrip::showState);
}

void BenchmarkStrip::showState()
{
    // as_const keeps the loop from detaching the list, which a range-for over a shared non-const
    // QList would do.
    for (BenchmarkItem *item : std::as_const(m_items))
        item->showState();
}
