/*
 * Loads the month contracts of the product named by the market store and keeps rows, selection and
 * quote list consistent. shown(), reload() and a change of product lead to restart(), which
 * replaces the cancel source and starts load(). load() shows what the catalog already holds,
 * refreshes the product, then synchronises again and refreshes the quotes. synchronize() also runs
 * on catalog changes, but does nothing unless the window is active and has a product. left() ends
 * the loading and withdraws the quote list.
 */
#include "views/contracts/ProductComparisonState.h"

#include "platform/FailureText.h"
#include "stores/catalog/CatalogStore.h"
#include "stores/contracts/ProductContracts.h"
#include "stores/market/MarketStore.h"
#include "views/window/ContractNavigation.h"

#include <algorithm>

namespace {

bool lists(const QList<CatalogEntry> &rows, const QString &symbol)
{
    return std::any_of(rows.cbegin(), rows.cend(),
                       [&symbol](const CatalogEntry &row) { return row.instrument.symbol == symbol; });
}

} // namespace

// Works on its arguments alone and changes no state; synchronize() compares the result with the
// members and stores it.
ProductComparisonState::Synchronized ProductComparisonState::synchronized(const Instrument &product,
                                                                          const QList<CatalogEntry> &catalogRows,
                                                                          const QString &day,
                                                                          const std::optional<QString> &selected)
{
    Synchronized result;
    result.rows = ProductContracts::entries(product, catalogRows, day);
    if (selected && lists(result.rows, *selected))
        result.selected = selected;
    else if (!result.rows.isEmpty())
        result.selected = result.rows.first().instrument.symbol;
    result.instruments = CatalogEntry::instrumentsOf(result.rows);
    // Added even when no month is listed, so the product's own quote is still asked for.
    result.instruments.append(product);
    return result;
}

ProductComparisonState::ProductComparisonState(MarketStore &store, CatalogStore &catalog,
                                               std::function<QString()> today, QObject *parent)
    : QObject(parent), m_store(store), m_catalog(catalog), m_today(std::move(today))
{
    connect(&store, &MarketStore::productComparisonInstrumentChanged, this, [this] {
        emit productChanged();
        // A signal that leaves the key unchanged does not interrupt the running load. The product
        // signal is passed on in either case, also while inactive.
        if (m_active && taskKey() != m_runningKey)
            restart();
    });
    connect(&catalog, &CatalogStore::entriesChanged, this, &ProductComparisonState::synchronize);
    connect(&catalog, &CatalogStore::errorsChanged, this, &ProductComparisonState::catalogErrorsChanged);
}

ProductComparisonState::~ProductComparisonState()
{
    if (m_active)
        left();
}

std::optional<Instrument> ProductComparisonState::product() const
{
    return m_store.productComparisonInstrument();
}

QString ProductComparisonState::prefix() const
{
    const auto product = this->product();
    return product ? ProductContracts::prefix(*product).value_or(QString()) : QString();
}

QString ProductComparisonState::scope() const
{
    return QStringLiteral("product-") + prefix();
}

// After two reloads the key is the symbol followed by ":2"; without a product the part before the
// colon is empty. The count makes a reload of the same product differ from the run before it.
QString ProductComparisonState::taskKey() const
{
    const auto product = this->product();
    return (product ? product->symbol : QString()) + u':' + QString::number(m_reloadID);
}

std::optional<CatalogEntry> ProductComparisonState::selectedEntry() const
{
    if (!m_selected)
        return std::nullopt;
    for (const CatalogEntry &row : m_rows)
        if (row.instrument.symbol == *m_selected)
            return row;
    return std::nullopt;
}

void ProductComparisonState::choose(const std::optional<QString> &symbol)
{
    if (symbol && lists(m_rows, *symbol))
        setSelected(symbol);
}

void ProductComparisonState::step(int direction)
{
    QStringList symbols;
    symbols.reserve(m_rows.size());
    for (const CatalogEntry &row : std::as_const(m_rows))
        symbols.append(row.instrument.symbol);
    if (const auto next = ContractNavigation::next(symbols, m_selected.value_or(QString()), direction))
        setSelected(*next);
}

void ProductComparisonState::reload()
{
    // Counted while inactive as well; the next shown() starts a load anyway.
    ++m_reloadID;
    if (m_active)
        restart();
}

void ProductComparisonState::shown()
{
    restart();
}

// Once m_active is off, signals from the stores neither restart the loading nor synchronise, so
// the emptied quote list is not filled again until the next load.
void ProductComparisonState::left()
{
    m_active = false;
    m_loading.reset();
    m_runningKey.clear();
    m_store.setProductInstruments({});
}

void ProductComparisonState::restart()
{
    // Cancelling the running task first: it then writes nothing more.
    m_loading = std::make_unique<CancelSource>();
    // Recorded before load(), which runs at once up to its first suspension and may set off
    // signals whose handler compares against this key.
    m_runningKey = taskKey();
    static_cast<void>(load(m_loading->token()));
}

QCoro::Task<void> ProductComparisonState::load(CancelToken token)
{
    // Must be set before synchronize(), which returns at once while inactive.
    m_active = true;
    const auto product = this->product();
    // Each load starts from the product's own symbol, so a reload drops an earlier choice.
    // synchronize() keeps that symbol if it is among the rows, else takes the first row.
    setSelected(product ? std::optional(product->symbol) : std::nullopt);
    synchronize();
    m_store.startPolling();
    if (!product)
        co_return;

    setStatus(true, std::nullopt);
    std::optional<QString> failure;
    try {
        // The product is a local copy held by the coroutine, so it stays valid while waiting even
        // if the store names another one.
        co_await m_catalog.refreshProduct(*product, token);
    } catch (...) {
        // After a cancel this object may be gone. The handler therefore reads only the token and
        // writes only a local.
        if (!token.isCancelled())
            failure = failureText(std::current_exception());
    }
    // Cancelled: the window went or a newer task runs, and this one touches nothing more.
    if (token.isCancelled())
        co_return;
    // A thrown failure comes first. Otherwise the error that catalogErrorsChanged() may have set
    // during the wait is kept; the status set before the wait had cleared any older one.
    setStatus(false, failure ? failure : m_productError);
    // Brings the quote list up to the refreshed catalog before the quotes are fetched.
    synchronize();
    co_await m_store.refresh(std::move(token));
}

void ProductComparisonState::synchronize()
{
    const auto product = this->product();
    if (!m_active || !product)
        return;
    Synchronized next = synchronized(*product, m_catalog.entries(), m_today(), m_selected);
    // Both comparisons must come before the moves below, which replace the members and empty the
    // new values.
    const bool rowsChanged = next.rows != m_rows;
    const bool selectionChanged = next.selected != m_selected;
    if (rowsChanged)
        m_rows = std::move(next.rows);
    m_selected = std::move(next.selected);
    // An equal list is not set again, so a catalog change that leaves these contracts alone does
    // not touch the store's list.
    if (next.instruments != m_store.productInstruments())
        m_store.setProductInstruments(std::move(next.instruments));
    // Signals go out only after rows, selection and quote list are all in place, so a handler
    // never sees new rows with the old selection. The local flag hides the signal's name, hence
    // the this->.
    if (rowsChanged)
        emit this->rowsChanged();
    if (selectionChanged)
        emit selectedChanged();
}

// Replaces only the error and keeps the loading flag, so a failure reported during a refresh does
// not end the progress display. An empty failure clears the old error.
void ProductComparisonState::catalogErrorsChanged()
{
    const auto product = this->product();
    if (product)
        setStatus(m_loadingProduct, m_catalog.productFailure(*product));
}

void ProductComparisonState::setSelected(std::optional<QString> symbol)
{
    if (symbol == m_selected)
        return;
    m_selected = std::move(symbol);
    emit selectedChanged();
}

void ProductComparisonState::setStatus(bool loading, std::optional<QString> error)
{
    if (loading == m_loadingProduct && error == m_productError)
        return;
    m_loadingProduct = loading;
    m_productError = std::move(error);
    emit statusChanged();
}
