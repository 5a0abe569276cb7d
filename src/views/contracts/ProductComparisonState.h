#pragma once

#include "market/instruments/CatalogEntry.h"
#include "platform/Cancellation.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class CatalogStore;
class MarketStore;

// The month-contract window without its widgets: the product the market store names, its
// contract rows from the catalog, the selection, stepping, reloading, the product refresh's
// progress and failure, and the symbols whose quotes the window needs. Lives as long as the
// window's content; main thread only.
class ProductComparisonState : public QObject
{
    Q_OBJECT

public:
    // What one synchronisation leaves: the rows, the selection and the quote list.
    struct Synchronized
    {
        QList<CatalogEntry> rows;
        std::optional<QString> selected;
        // The rows' instruments, then the product.
        QList<Instrument> instruments;

        bool operator==(const Synchronized &) const = default;
    };

    // The product's contracts as of `day` from the catalog's rows; a selection among them
    // stays, else the first row is selected.
    static Synchronized synchronized(const Instrument &product, const QList<CatalogEntry> &catalogRows,
                                     const QString &day, const std::optional<QString> &selected);

    // The stores must outlive the state. `today` gives the day "yyyy-MM-dd" that decides
    // which months have passed.
    ProductComparisonState(MarketStore &store, CatalogStore &catalog, std::function<QString()> today,
                           QObject *parent = nullptr);
    ~ProductComparisonState() override;

    MarketStore &store() const { return m_store; }
    CatalogStore &catalog() const { return m_catalog; }

    std::optional<Instrument> product() const;
    // The product letters; empty without a product or a prefix.
    QString prefix() const;
    // "product-" and the prefix: the group of the window's chart choices.
    QString scope() const;
    // The product's symbol, ":" and the reload count: the loading runs again when it changes.
    QString taskKey() const;

    const QList<CatalogEntry> &rows() const { return m_rows; }
    const std::optional<QString> &selected() const { return m_selected; }
    // The selected row; none when the selection is no row.
    std::optional<CatalogEntry> selectedEntry() const;
    bool loadingProduct() const { return m_loadingProduct; }
    const std::optional<QString> &productError() const { return m_productError; }
    int reloadID() const { return m_reloadID; }

    // The table's choice: taken only when it is the symbol of a row, so clearing the table's
    // selection or naming anything else keeps the window's own.
    void choose(const std::optional<QString> &symbol);
    // The row before (direction < 0) or after the selection, wrapping.
    void step(int direction);
    // "重新加载目录": the loading runs again from its start.
    void reload();

    // The window appeared: the loading runs. It left: the loading ends, and the month
    // contracts' quotes are no longer asked for.
    void shown();
    void left();
    bool active() const { return m_active; }

signals:
    void productChanged();
    void rowsChanged();
    void selectedChanged();
    // `loadingProduct` or `productError`.
    void statusChanged();

private:
    void restart();
    QCoro::Task<void> load(CancelToken token);
    void synchronize();
    void catalogErrorsChanged();
    void setSelected(std::optional<QString> symbol);
    void setStatus(bool loading, std::optional<QString> error);

    MarketStore &m_store;
    CatalogStore &m_catalog;
    std::function<QString()> m_today;
    QList<CatalogEntry> m_rows;
    std::optional<QString> m_selected;
    bool m_active = false;
    bool m_loadingProduct = false;
    std::optional<QString> m_productError;
    int m_reloadID = 0;
    // The key the running loading was started with.
    QString m_runningKey;
    std::unique_ptr<CancelSource> m_loading;
};
