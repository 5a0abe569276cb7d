/*
 * Measures how the main-contracts window reacts to a quote refresh and to typing in its search
 * field. Window builds the stores, wires them into an environment and shows the real widget; each
 * benchmark then changes the store or the field and runs the event loop, so that the resulting
 * updates and repaints fall inside the iteration. The window is destroyed before a last round of
 * event processing.
 */
#include "MainContractsDirectory.h"
#include "NoCatalog.h"
#include "OfflineMarket.h"
#include "QtBenchmarkMain.h"
#include "QuoteBuilders.h"
#include "sources/catalog/SharedCatalogClient.h"
#include "stores/catalog/CatalogStore.h"
#include "stores/contracts/MainContractsStore.h"
#include "views/contracts/ui/MainContractsSidebar.h"
#include "views/contracts/ui/MainContractsWindow.h"
#include "views/theme/ui/TerminalSearchField.h"
#include "views/updates/AppUpdates.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// The main-contracts window at 1200 × 820 over 150 products, on screen, its store offline.
struct Window
{
    Window()
    {
        AppEnvironment environment;
        // Captures this, so the Window object must stay at one address while its main-contracts
        // window exists.
        environment.catalog = [this]() -> CatalogStore & { return catalog; };
        environment.mainContracts = &directory;
        environment.updates = &updates;
        environment.openWindow = [](const QString &) {};
        window = std::make_unique<MainContractsWindow>(store, directory, environment, offlineServices());
        window->resize(1200, 820);
        window->show();
        QCoreApplication::processEvents();
    }

    // A quote for every main contract, all prices moved by `round`.
    MarketStore::QuoteTable quotes(int round) const
    {
        MarketStore::QuoteTable table;
        for (const CatalogEntry &entry : directory.entries()) {
            // The remainder is taken first: round 1 gives 3001, round 6 gives 3006 and round 7 is
            // back at 3000. Two successive rounds never share a price, so each refresh brings a
            // real change.
            Quote quote = quoteAt(entry.instrument.symbol, QStringLiteral("2026-03-02 10:00:00"), 3000 + round % 7);
            quote.previous = 3000;
            table.insert(entry.instrument.symbol, quote);
        }
        return table;
    }

    // The leading :: is needed because the member named directory hides the free function. Members
    // are built in this order: the stores need the preferences, and catalog needs shared. The
    // window comes last and is therefore destroyed first, while the stores it uses still exist.
    std::unique_ptr<SettingsStore> preferences = ::directory();
    MarketStore store{*preferences, noQuotes(), offlineServices()};
    MainContractsStore directory{*preferences};
    SharedCatalogClient shared{*preferences, QString(), QString(), std::nullopt};
    CatalogStore catalog{*preferences, shared, noCatalog()};
    AppUpdates updates{false};
    std::unique_ptr<MainContractsWindow> window;
};

} // namespace

// One quote refresh of all 150 main contracts: the rows' quote views follow and repaint.
static void quoteRefresh(benchmark::State &state)
{
    auto w = std::make_unique<Window>();
    int round = 0;
    for (auto _ : state) {
        // Building the table is timed along with the refresh.
        w->store.setQuotes(w->quotes(++round));
        QCoreApplication::processEvents();
    }
    w.reset();
    // The store's cancelled loops end.
    QCoreApplication::processEvents();
}
BENCHMARK(quoteRefresh)->Unit(benchmark::kMillisecond);

// One keystroke in the search field: the list refiltered, its rows placed and repainted.
static void searchKeystroke(benchmark::State &state)
{
    auto w = std::make_unique<Window>();
    TerminalSearchField *search = w->window->sidebar()->searchField();
    bool typed = false;
    for (auto _ : state) {
        typed = !typed;
        // Typing and clearing alternate, so the reported time averages a narrowed list and a full
        // one.
        const QString text = typed ? QStringLiteral("a") : QString();
        search->setText(text);
        // Qt line edits do not emit textEdited for setText, so the signal is sent by hand to stand
        // for a user's keystroke.
        emit search->textEdited(text);
        QCoreApplication::processEvents();
    }
    w.reset();
    QCoreApplication::processEvents();
}
BENCHMARK(searchKeystroke)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runBenchmarksIn<QApplication>(argc, argv);
}
