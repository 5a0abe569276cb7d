/*
 * Turns keys of one window into search sheets. The monitor passes a key to handle(), which asks
 * for a seed and gives it to open(); the result tells the monitor whether the key was used.
 */
#include "views/browse/ui/QuickSearchLauncher.h"

#include "views/browse/QuickSearchInput.h"
#include "views/browse/ui/QuickContractSearch.h"
#include "views/window/ui/TextInput.h"
#include "views/window/ui/WindowKeyMonitor.h"
#include "views/window/ui/WindowSheet.h"

QuickSearchLauncher::QuickSearchLauncher(CatalogStore &catalog, MarketStore &store, MainContractsStore &mainContracts,
                                         std::function<void(const QString &)> openWindow, QWidget *window)
    : QObject(window), m_catalog(catalog), m_store(store), m_mainContracts(mainContracts),
      m_openWindow(std::move(openWindow)), m_window(window)
{
    m_monitor = new WindowKeyMonitor([this](const WindowKey &key, QWidget *on) { return handle(key, on); }, true,
                                     window);
    m_monitor->show();
}

QuickContractSearch *QuickSearchLauncher::sheet() const
{
    return m_sheet;
}

bool QuickSearchLauncher::handle(const WindowKey &key, QWidget *window)
{
    if (m_sheet || showsSheet(window))
        return false;
    // No value means the key is not for the search, while an empty seed still opens a sheet. The
    // focus widget decides whether typing belongs to a text field.
    const auto seed = QuickSearchInput::launch(key.key, key.modifiers, key.text, isTextInput(window->focusWidget()));
    if (!seed)
        return false;
    open(*seed);
    return true;
}

void QuickSearchLauncher::open(const QString &seed)
{
    if (m_sheet)
        return;
    // The QPointer turns null when the closed sheet is deleted, which lets the next one open.
    m_sheet = new QuickContractSearch(m_catalog, m_store, m_mainContracts, m_openWindow, seed, m_window);
    m_sheet->show();
}
