/*
 * Puts the main-contract sidebar together: title with count, search field, exchange menu with step
 * buttons, and the list. Edits, choices and steps are handed to MainContractsState, and the count
 * and the exchange shown come back through its signals, so the sidebar keeps no copy of either.
 * The constructor has to run header() and controls() before the first showCount() and
 * showExchange(), because those two builders create the widgets that are filled in. The info
 * popover is made on demand and forgotten as soon as it hides.
 */
#include "views/contracts/ui/MainContractsSidebar.h"

#include "market/theme/Palette.h"
#include "views/contracts/MainContractTexts.h"
#include "views/contracts/MainContractsState.h"
#include "views/contracts/ui/ContractStepButton.h"
#include "views/contracts/ui/MainContractsInfoPopover.h"
#include "views/contracts/ui/MainContractsList.h"
#include "views/theme/LiteralText.h"
#include "views/theme/TerminalTypography.h"
#include "views/theme/ui/PlainLabel.h"
#include "views/theme/ui/SymbolView.h"
#include "views/theme/ui/TerminalButton.h"
#include "views/theme/ui/TerminalDivider.h"
#include "views/theme/ui/TerminalSearchField.h"
#include "views/theme/ui/TerminalSelectionMenu.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

MainContractsSidebar::MainContractsSidebar(MainContractsState &state, Favorites &favorites,
                                           std::function<void(const QString &)> openWindow, QWidget *parent)
    : QWidget(parent), m_state(state)
{
    setFixedWidth(480);
    m_search = new TerminalSearchField(QStringLiteral("名称 / 代码 / 拼音"));
    connect(m_search, &TerminalSearchField::textEdited, &state, &MainContractsState::setQuery);
    m_list = new MainContractsList(state, favorites, std::move(openWindow));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header());
    column->addWidget(m_search);
    column->addWidget(controls());
    column->addWidget(new TerminalDivider);
    // The list alone has a stretch, so it takes the height the fixed bars leave.
    column->addWidget(m_list, 1);

    connect(&state, &MainContractsState::matchesChanged, this, &MainContractsSidebar::showCount);
    connect(&state, &MainContractsState::exchangeChanged, this, &MainContractsSidebar::showExchange);
    // The signals report later changes only; these two calls show what the state holds already.
    showCount();
    showExchange();
}

// Also sets m_count and m_info. The count starts empty and is filled by showCount(); the returned
// widget gets its parent when the caller adds it to the layout.
QWidget *MainContractsSidebar::header()
{
    auto *header = new QWidget;
    header->setFixedHeight(42);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(8);
    row->addWidget(plainLabel(QStringLiteral("期货主力合约"), TerminalTypography::title(), Qt::white));
    m_count = plainLabel(QString(), TerminalTypography::system(10), Palette::muted());
    row->addWidget(m_count);
    row->addStretch();

    auto *symbol = new SymbolView(Symbol::infoCircle, QSize(24, 28), 13);
    symbol->setColour(Palette::muted());
    m_info = new TerminalButton(symbol);
    m_info->setAccessibleName(QStringLiteral("主力目录信息"));
    m_info->setToolTip(literalToolTip(QStringLiteral("查看目录更新时间与主力选取规则")));
    connect(m_info, &QAbstractButton::clicked, this, &MainContractsSidebar::toggleInfo);
    row->addWidget(m_info);
    return header;
}

QWidget *MainContractsSidebar::controls()
{
    auto *bar = new QWidget;
    bar->setFixedHeight(34);
    // Child widgets without a font of their own inherit this one from the bar.
    bar->setFont(TerminalTypography::control());
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(4);

    QList<TerminalSelectionMenu::Option> options;
    // The label serves as both value and text, so the string that reaches setExchange() is the one
    // the menu shows.
    for (const QString &label : MainContractTexts::exchanges())
        options.append({label, label});
    m_exchange = new TerminalSelectionMenu(QStringLiteral("交易所"), options);
    m_exchange->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The lambda uses `this` although the state is the receiver. That holds because the menu is a
    // descendant of the sidebar and the connection ends with it.
    connect(m_exchange, &TerminalSelectionMenu::selectionChanged, &m_state,
            [this](const QVariant &value) { m_state.setExchange(value.toString()); });
    row->addWidget(m_exchange);
    row->addStretch();

    m_previous = contractStepButton(Symbol::chevronUp, QStringLiteral("PgUp"), Qt::Key_PageUp,
                            QStringLiteral("上一个主力合约 · Page Up（Fn↑）"), QStringLiteral("上一个主力合约，Page Up"));
    m_next = contractStepButton(Symbol::chevronDown, QStringLiteral("PgDn"), Qt::Key_PageDown,
                        QStringLiteral("下一个主力合约 · Page Down（Fn↓）"), QStringLiteral("下一个主力合约，Page Down"));
    // The step is relative to the listed order: -1 goes to the row above, 1 to the row below. The
    // Page Up and Page Down keys come through these same clicks.
    connect(m_previous, &QAbstractButton::clicked, &m_state, [this] { m_state.step(-1); });
    connect(m_next, &QAbstractButton::clicked, &m_state, [this] { m_state.step(1); });
    row->addWidget(m_previous);
    row->addWidget(m_next);
    return bar;
}

void MainContractsSidebar::toggleInfo()
{
    if (m_popover) {
        // Nothing is reset here: close() hides the popover, its hideEvent() emits closed(), and
        // the handler connected below clears m_popover.
        m_popover->close();
        return;
    }
    m_popover = new MainContractsInfoPopover(m_state.directory(), m_info);
    // A popup can also be hidden without being closed, when WA_DeleteOnClose does not act, so it
    // is deleted here as well. The deletion is deferred because the signal comes from within the
    // popover's own hideEvent(). Clearing the pointer makes the next click build a new popover
    // with current texts.
    connect(m_popover, &MainContractsInfoPopover::closed, this, [this] {
        if (m_popover)
            m_popover->deleteLater();
        m_popover = nullptr;
    });
    m_popover->open();
}

void MainContractsSidebar::showCount()
{
    const qsizetype listed = m_state.matches().size();
    m_count->setText(QString::number(listed));
    // With nothing listed there is no row to step to; disabling the buttons turns their keys off
    // too.
    m_previous->setEnabled(listed > 0);
    m_next->setEnabled(listed > 0);
}

// Apart from the count: a new value text lays the controls row out again.
void MainContractsSidebar::showExchange()
{
    // The text on the control and the marked option are set separately, both from the state, so
    // they also agree when the exchange was changed somewhere other than this menu.
    m_exchange->setValueText(m_state.exchange());
    m_exchange->setSelection(m_state.exchange());
}
