/*
 * Puts the application together: stores first, then commands and tray item, then a content factory
 * for each window. Nothing is shown until launch() opens the main window. The registry then runs
 * that window's factory and emits created, on which windowCreated() adds commands, appearance and
 * menu bar before the window is sized and shown. The catalog store is made on demand through
 * catalog(), at the latest when the main window first shows. Factories and callbacks capture
 * `this` or references to the stores, so teardown has to start with the windows.
 */
#include "views/shell/ui/OrvelMarketApp.h"

#include "stores/catalog/CatalogStore.h"
#include "stores/contracts/MainContractsStore.h"
#include "stores/market/MarketStore.h"
#include "views/browse/ui/CatalogView.h"
#include "views/browse/ui/GroupManagerView.h"
#include "views/browse/ui/QuickSearchLauncher.h"
#include "views/contracts/ui/MainContractsWindow.h"
#include "views/contracts/ui/ProductComparisonView.h"
#include "views/market/ui/MarketView.h"
#include "views/menubar/ui/USExtendedWindow.h"
#include "views/monitor/ui/ComparisonView.h"
#include "views/monitor/ui/MonitorSettingsView.h"
#include "views/shell/ui/AppCommands.h"
#include "views/shell/ui/MarketMenuBarScene.h"
#include "views/shell/ui/WindowRegistry.h"
#include "views/theme/ui/PlainToolTipDescriptions.h"
#include "views/theme/ui/TerminalWindowAppearance.h"
#include "views/updates/AppUpdates.h"
#include "views/updates/ui/ShareNoticeBox.h"
#include "views/window/ui/WindowOnScreen.h"

#include <QApplication>
#include <QIcon>
#include <QLayout>
#include <QMenuBar>

OrvelMarketApp::OrvelMarketApp(SettingsStore &preferences, AppStoreFactories factories, QObject *parent)
    : QObject(parent), m_preferences(preferences), m_factories(std::move(factories)),
      m_lifetime(std::make_unique<CancelSource>()), m_windows(std::make_unique<WindowRegistry>())
{
    // Before any widget is made: every tooltip is set after it.
    new PlainToolTipDescriptions(this);
    // Dialogs too keep their title bars off the desktop's panels.
    WindowOnScreen::fitEveryWindow(*this);
    applyIcon();
    // Every store reads its settings when it is made: the seeding comes first.
    m_factories.seedPreferences();
    // Must precede declareWindows(), which hands this store's pointer to the window environment.
    m_mainContracts = m_factories.mainContracts();
    declareWindows();
}

OrvelMarketApp::~OrvelMarketApp()
{
    // Users go before what they use: window contents refer to the stores and commands, and the
    // tray item to the market store. The lifetime goes last here, ending the catalog load while
    // the stores, destroyed afterwards as members, still exist.
    m_windows.reset();
    m_menuBar.reset();
    m_commands.reset();
    m_lifetime.reset();
}

void OrvelMarketApp::launch()
{
    m_windows->open(QStringLiteral("market"));
}

MarketStoreOwner &OrvelMarketApp::storeOwner()
{
    // The market factory runs once; later calls return the same owner, so references to its store
    // stay valid.
    if (!m_storeOwner)
        m_storeOwner = std::make_unique<MarketStoreOwner>(m_factories.market());
    return *m_storeOwner;
}

CatalogStore &OrvelMarketApp::catalog()
{
    if (!m_catalog) {
        m_catalog = m_factories.catalog(*m_mainContracts);
        // Until now the commands knew the catalog only as a function; from here the refresh action
        // can follow its loading.
        if (m_commands)
            m_commands->follow(*m_catalog);
    }
    return *m_catalog;
}

void OrvelMarketApp::applyIcon()
{
    const QIcon icon(QStringLiteral(":/AppIcon.png"));
    if (!icon.isNull())
        QApplication::setWindowIcon(icon);
}

// Declaring the windows reads the market store and the update driver (the tray needs both), so
// they exist before any window shows.
void OrvelMarketApp::declareWindows()
{
    MarketStore &store = storeOwner().store();
    m_updates = m_factories.updates();
    m_updates->setShareNotice(showShareNotice);
    // Looks up m_windows at the time of the call, so it can be handed out before any window is
    // declared.
    const auto openWindow = [this](const QString &id) { m_windows->open(id); };
    const auto catalog = [this]() -> CatalogStore & { return this->catalog(); };
    m_commands = std::make_unique<AppCommands>(store, *m_updates, catalog, openWindow);
    // Only openWindow is set; the scene supplies its own quit when that is empty.
    MenuBarEnvironment menuBar;
    menuBar.openWindow = openWindow;
    m_menuBar = std::make_unique<MarketMenuBarScene>(store, *m_updates, menuBar);

    // Captured by value in the factories below, because they run long after this function has
    // returned.
    const AppEnvironment environment{catalog, m_mainContracts.get(), m_updates.get(), openWindow};
    // The keys must match the ids in WindowScenes::all(). An id missing here would be declared
    // with an empty factory, and calling that when the window opens throws.
    const QHash<QString, WindowRegistry::Factory> contents{
        {"market", [this, &store, environment] { return new MarketView(store, m_preferences, environment); }},
        {"main-contracts",
         [this, &store, environment] { return new MainContractsWindow(store, *m_mainContracts, environment); }},
        {"product-contracts",
         [this, &store, environment] { return new ProductComparisonView(store, this->catalog(), environment); }},
        {"catalog", [this, &store, openWindow] { return new CatalogView(this->catalog(), store, *m_mainContracts, openWindow); }},
        {"monitor", [this, &store, environment] { return new ComparisonView(store, m_preferences, environment); }},
        {"monitor-settings", [&store] { return new MonitorSettingsView(store); }},
        {"us-extended", [&store] { return new USExtendedWindow(store); }},
        {"groups", [&store, openWindow] { return new GroupManagerView(store, openWindow); }},
    };
    for (const WindowScene &scene : WindowScenes::all())
        m_windows->declare(scene, contents.value(scene.id));
    // Connected before anything can open a window, since a window made earlier would get neither
    // commands nor menu bar.
    connect(m_windows.get(), &WindowRegistry::created, this, &OrvelMarketApp::windowCreated);
}

void OrvelMarketApp::windowCreated(const QString &id, QWidget *window)
{
    m_commands->addTo(window);
    // The monitor draws its own frame.
    if (id != QLatin1String("monitor"))
        TerminalWindowAppearance(true, id == QLatin1String("market")).apply(*window);
    // The lookup cannot come back empty: the registry creates only windows declared from this same
    // table.
    const bool quickSearch = WindowScenes::find(id)->quickSearch;
    const auto openWindow = [this](const QString &opened) { m_windows->open(opened); };
    // "main-contracts" gets its launcher right here, "catalog" has the flag off and gets none, and
    // neither gets a menu bar. Making a launcher also makes the catalog store if it does not exist
    // yet.
    if (id != QLatin1String("market")) {
        if (quickSearch)
            new QuickSearchLauncher(catalog(), storeOwner().store(), *m_mainContracts, openWindow, window);
        return;
    }
    // Set while created is being emitted, before the registry measures the layout, so the bar's
    // height is added to the content's size.
    window->layout()->setMenuBar(m_commands->makeMenuBar(window));
    // The catalog is made when the main window first shows, and loads once then.
    connect(window->findChild<MarketView *>(), &MarketView::firstShown, this, [this, window, openWindow] {
        CatalogStore &catalog = this->catalog();
        new QuickSearchLauncher(catalog, storeOwner().store(), *m_mainContracts, openWindow, window);
        static_cast<void>(catalog.loadIfNeeded(m_lifetime->token()));
    });
}
