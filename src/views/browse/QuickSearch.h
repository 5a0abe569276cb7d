#pragma once

#include "market/instruments/CatalogEntry.h"

#include <QList>
#include <QSet>
#include <QString>
#include <optional>

class CatalogStore;

// The quick search's query, its results (the catalog's first 80 over all markets and kinds)
// and the highlighted row.
class QuickSearch
{
public:
    static constexpr qsizetype limit = 80;

    QuickSearch(CatalogStore &catalog, QString query);

    const QString &query() const { return m_query; }
    const QList<CatalogEntry> &results() const { return m_results; }
    int selected() const { return m_selected; }

    // A new query highlights the first row.
    void setQuery(const QString &query, const QSet<QString> &favorites);
    // Asks the catalog again (its rows or keys changed); a shorter list pulls the highlight
    // onto its last row.
    void refresh(const QSet<QString> &favorites);
    // The highlight stays on the list; with no rows it stays at 0.
    void moveUp();
    void moveDown();
    // The highlighted row; none when the highlight lies outside the list.
    std::optional<CatalogEntry> chosen() const;

    // The list's line when it has no rows.
    static QString emptyText(bool loading);

private:
    CatalogStore &m_catalog;
    QString m_query;
    QList<CatalogEntry> m_results;
    int m_selected = 0;
};
