#pragma once

#include "views/charts/ui/MASettingsView.h"
#include "views/window/AppEnvironment.h"

#include <QPointer>
#include <QWidget>

class MarketEmptyState;
class MarketFavorites;
class MarketStore;
class MarketViewState;
class MarketViewTasks;
class QStackedWidget;
class QVBoxLayout;
class SettingsStore;

// The main window's content: header, then the watch-list column beside the benchmark strip and
// the selected instrument's detail (or, with nothing selected, the invitation to browse), then
// the footer. While shown it keeps the store polling and the selected chart loaded.
class MarketView : public QWidget
{
    Q_OBJECT

public:
    // `store` and `preferences` must outlive the view.
    MarketView(MarketStore &store, SettingsStore &preferences, AppEnvironment environment, QWidget *parent = nullptr);
    ~MarketView() override;

    MarketViewState &state() const { return *m_state; }
    MarketViewTasks &tasks() const { return *m_tasks; }

    QWidget *header() const { return m_header; }
    QWidget *sidebar() const { return m_sidebar; }
    QWidget *strip() const { return m_strip; }
    // These two once the window was first shown.
    QWidget *footer() const { return m_footer; }
    QWidget *detail() const { return m_detail; }
    MarketEmptyState *emptyState() const { return m_emptyState; }
    // The indicator settings sheet while it is open.
    MASettingsView *maSettingsSheet() const { return m_maSettings; }

signals:
    void firstShown();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void readCatalog();
    void showSelection();
    void followMASettings();

    MarketStore &m_store;
    SettingsStore &m_preferences;
    AppEnvironment m_environment;
    MarketViewState *m_state;
    MarketViewTasks *m_tasks;
    MarketFavorites *m_favorites;
    QVBoxLayout *m_layout;
    QWidget *m_header;
    QWidget *m_sidebar;
    QWidget *m_strip;
    QWidget *m_footer = nullptr;
    QWidget *m_detail = nullptr;
    MarketEmptyState *m_emptyState;
    QStackedWidget *m_right;
    QPointer<MASettingsView> m_maSettings;
    bool m_shownBefore = false;
};
