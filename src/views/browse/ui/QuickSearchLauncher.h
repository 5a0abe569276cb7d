#pragma once

#include <QDialog>
#include <QObject>
#include <QPointer>

class CatalogStore;
class MarketStore;
class QWidget;

// Puts the quick search on a window: Ctrl+J opens it as a sheet. The search itself is not
// built yet: the sheet says so.
class QuickSearchLauncher : public QObject
{
    Q_OBJECT

public:
    QuickSearchLauncher(CatalogStore &catalog, MarketStore &store, QWidget *window);

    // The open sheet; none while closed.
    QDialog *sheet() const { return m_sheet; }

    void open();

private:
    QWidget *m_window;
    QPointer<QDialog> m_sheet;
};
