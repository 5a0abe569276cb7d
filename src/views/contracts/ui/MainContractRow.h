#pragma once

#include "market/instruments/CatalogEntry.h"

#include <QWidget>
#include <functional>

class Favorites;
class MainContractFavorite;
class MainContractQuote;
class MainContractsState;
class QLabel;
class QScrollArea;
class SymbolView;
class TerminalButton;

// One row of the main-contract list, 32 high: drag handle, star, and the button that selects
// the contract, showing its name, "无夜盘" while muted at night, its code and its quote. The
// list calls `showState` when the selection, the drop indicator, the session clock or the
// directory's checks change.
class MainContractRow : public QWidget
{
    Q_OBJECT

public:
    // `list` is the list the row lies in: drags are measured in its content's coordinates.
    MainContractRow(MainContractsState &state, Favorites &favorites, const CatalogEntry &entry, QScrollArea &list,
                    std::function<void(const QString &id)> openWindow, QWidget *parent = nullptr);

    const CatalogEntry &entry() const { return m_entry; }
    SymbolView *handle() const { return m_handle; }
    MainContractFavorite *star() const { return m_star; }
    TerminalButton *body() const { return m_body; }
    QLabel *nameLabel() const { return m_name; }
    QLabel *nightTag() const { return m_night; }
    QLabel *codeLabel() const { return m_code; }
    MainContractQuote *quote() const { return m_quote; }

    void showState();

protected:
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    MainContractsState &m_state;
    const CatalogEntry m_entry;
    std::function<void(const QString &)> m_openWindow;
    SymbolView *m_handle;
    MainContractFavorite *m_star;
    QLabel *m_name;
    QLabel *m_night;
    QLabel *m_code;
    MainContractQuote *m_quote;
    TerminalButton *m_body;
    // What the labels show now.
    bool m_dimmed = false;
    bool m_unverified = false;
};
