/*
 * Shows the month contracts of one product as a header, a bar with stepping, a stacked middle and
 * a status footer. The four builder methods create the widgets once, mostly blank, and the show
 * methods fill them from ProductComparisonState whenever it signals a change. A new product
 * refreshes title, basis, buttons and status; new rows choose between the empty page and the table
 * with its chart, then refresh the selection. The state owns what is listed and selected, and this
 * view only asks it to step, reload, or note that the window was shown or left.
 */
#include "views/contracts/ui/ProductComparisonView.h"

#include "market/sessions/MainContractResolver.h"
#include "market/theme/Palette.h"
#include "stores/market/MarketStore.h"
#include "views/charts/ChartPeriodCommand.h"
#include "views/charts/MarketMonitorPeriods.h"
#include "views/contracts/ProductComparisonState.h"
#include "views/contracts/ProductComparisonTexts.h"
#include "views/contracts/ui/ContractStepButton.h"
#include "views/contracts/ui/ProductQuoteTable.h"
#include "views/instrument/MarketFavorites.h"
#include "views/panel/ui/ComparisonPanel.h"
#include "views/theme/LiteralText.h"
#include "views/theme/TerminalTypography.h"
#include "views/theme/ui/BusySpinner.h"
#include "views/theme/ui/DarkSheet.h"
#include "views/theme/ui/PlainLabel.h"
#include "views/theme/ui/TerminalButton.h"
#include "views/theme/ui/TerminalDivider.h"
#include "views/updates/ui/NewVersionButton.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QProgressBar>
#include <QShowEvent>
#include <QSplitter>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace Texts = ProductComparisonTexts;

// The order of the members in the header matters here: m_services is filled before m_state copies
// its clock, and m_periods and m_periodCommand exist before m_periodButtons takes references to
// them. The lambda given to the state works out the day anew on every call, so a view left open
// past midnight does not keep the day it was made.
ProductComparisonView::ProductComparisonView(MarketStore &store, CatalogStore &catalog, AppEnvironment environment,
                                             MarketServices services, QWidget *parent)
    : QWidget(parent),
      m_store(store),
      m_catalog(catalog),
      m_environment(std::move(environment)),
      m_services(std::move(services)),
      m_state(new ProductComparisonState(
          store, catalog, [clock = m_services.clock] { return MainContractResolver::today(clock()); }, this)),
      m_periodCommand(new ChartPeriodCommand(this)),
      m_periods(new MarketMonitorPeriods(store, this)),
      m_favorites(new MarketFavorites(store, this)),
      m_periodButtons(*m_periods, *m_periodCommand),
      m_panel([this](const Instrument &contract) {
          // The scope is read when a panel is made, so the panel stores its choice under the
          // product shown at that moment. `mainContracts` is dereferenced here and must be set by
          // the time a row is selected.
          return new ComparisonPanel(m_store, m_catalog, *m_environment.mainContracts, contract,
                                     {.groupID = m_state->scope(), .showProductComparison = false}, *m_periodCommand,
                                     m_environment.openWindow, m_services);
      })
{
    setUpDarkSheet(*this, {.font = std::nullopt});

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The builders must run before the connections and the first show calls below, since those
    // write to labels, buttons and layouts that are null until then.
    column->addWidget(header());
    column->addWidget(new TerminalDivider);
    column->addWidget(contractBar());
    column->addWidget(new TerminalDivider);
    column->addWidget(content(), 1);
    column->addWidget(new TerminalDivider);
    column->addWidget(footer());

    connect(m_state, &ProductComparisonState::productChanged, this, &ProductComparisonView::showProduct);
    connect(m_state, &ProductComparisonState::rowsChanged, this, &ProductComparisonView::showRows);
    connect(m_state, &ProductComparisonState::selectedChanged, this, &ProductComparisonView::showSelection);
    connect(m_state, &ProductComparisonState::statusChanged, this, &ProductComparisonView::showStatus);
    // Only the text of the interval is replaced; contractBar() set the first one, because this
    // signal tells of later changes alone.
    connect(&store, &MarketStore::refreshIntervalChanged, this,
            [this] { m_refreshStatus->setText(m_store.refreshStatus()); });
    connect(&store, &MarketStore::changeBasisChanged, this,
            [this] { m_changeNote->setText(Texts::changeNote(m_store.changeBasis())); });
    // The signals report changes only, so the content the state already has is put on screen by
    // hand. showRows() also brings in the first selection.
    showProduct();
    showRows();
    showStatus();
}

ProductComparisonView::~ProductComparisonView() = default;

QWidget *ProductComparisonView::header()
{
    auto *bar = new QWidget;
    bar->setFixedHeight(42);
    m_headerRow = new QHBoxLayout(bar);
    m_headerRow->setContentsMargins(12, 0, 12, 0);
    m_headerRow->setSpacing(8);
    // Title and count stay blank until showProduct() and showRows() fill them at the end of the
    // constructor.
    m_title = plainLabel(QString(), TerminalTypography::title(), Qt::white);
    m_headerRow->addWidget(m_title);
    m_count = plainLabel(QString(), TerminalTypography::caption(), Palette::muted());
    m_headerRow->addWidget(m_count);
    if (m_environment.updates)
        m_headerRow->addWidget(new NewVersionButton(*m_environment.updates));
    m_headerRow->addStretch();
    return bar;
}

QWidget *ProductComparisonView::contractBar()
{
    auto *bar = new QWidget;
    bar->setFixedHeight(32);
    // Qt passes a widget's font on to children that set none, so the labels in this bar can be
    // made without one.
    bar->setFont(TerminalTypography::system(11));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(14, 0, 14, 0);
    row->setSpacing(8);
    m_basis = plainLabel(QString(), std::nullopt, Palette::muted());
    row->addWidget(m_basis);
    row->addStretch();
    m_previous = contractStepButton(Symbol::chevronUp, QStringLiteral("PgUp"), Qt::Key_PageUp,
                                    QStringLiteral("上一个合约 · Page Up（Fn↑）"), QStringLiteral("上一个合约，Page Up"));
    m_next = contractStepButton(Symbol::chevronDown, QStringLiteral("PgDn"), Qt::Key_PageDown,
                                QStringLiteral("下一个合约 · Page Down（Fn↓）"), QStringLiteral("下一个合约，Page Down"));
    // Stepping is left to the state: -1 goes one row up and 1 one row down, and the table and the
    // chart follow from its selection. showRows() disables both buttons while nothing is listed.
    connect(m_previous, &QAbstractButton::clicked, m_state, [this] { m_state->step(-1); });
    connect(m_next, &QAbstractButton::clicked, m_state, [this] { m_state->step(1); });
    row->addWidget(m_previous);
    row->addWidget(m_next);
    m_refreshStatus = plainLabel(m_store.refreshStatus(), std::nullopt, Palette::muted());
    row->addWidget(m_refreshStatus);
    return bar;
}

QWidget *ProductComparisonView::content()
{
    // Page one of the stack, for the time without rows. The stretches above and below the spinner,
    // text and button keep them vertically centred, also when the spinner or button is hidden.
    m_empty = new QWidget;
    auto *empty = new QVBoxLayout(m_empty);
    empty->setSpacing(14);
    empty->addStretch();
    m_spinner = busySpinner(60);
    empty->addWidget(m_spinner, 0, Qt::AlignHCenter);
    m_emptyText = plainLabel(QString(), TerminalTypography::body(), Palette::muted());
    empty->addWidget(m_emptyText, 0, Qt::AlignHCenter);
    m_reload = new TerminalButton(plainLabel(QStringLiteral("重新加载目录"), TerminalTypography::body(), Palette::accent()));
    // A reload reaches this view again through the state's signals, so nothing is updated at the
    // click.
    connect(m_reload, &QAbstractButton::clicked, m_state, &ProductComparisonState::reload);
    empty->addWidget(m_reload, 0, Qt::AlignHCenter);
    empty->addStretch();

    m_table = new ProductQuoteTable(*m_state, *m_favorites, m_environment.openWindow);
    m_table->setMinimumWidth(500);
    m_table->setMaximumWidth(640);
    auto *chartSide = new QWidget;
    chartSide->setMinimumWidth(520);
    // Holds the panel of the selected row. Unlike the main-contract window it has no placeholder,
    // so this side is blank while no row is selected.
    m_chartSide = new QVBoxLayout(chartSide);
    m_chartSide->setContentsMargins(0, 0, 0, 0);
    m_splitter = new QSplitter(Qt::Horizontal);
    // Neither side can be dragged down to nothing; the minimum widths of 500 and 520 hold instead.
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setHandleWidth(1);
    m_splitter->addWidget(m_table);
    m_splitter->addWidget(chartSide);
    // Width gained when the window grows goes to the chart at index 1, while the table stays
    // within its 500 to 640.
    m_splitter->setStretchFactor(1, 1);
    // Starting widths, which the splitter scales to the room it really has: at 1380 plus the
    // handle they fit as given.
    m_splitter->setSizes({520, 860});

    auto *area = new QWidget;
    m_content = new QStackedLayout(area);
    m_content->addWidget(m_empty);
    m_content->addWidget(m_splitter);
    return area;
}

QWidget *ProductComparisonView::footer()
{
    auto *bar = new QWidget;
    bar->setFixedHeight(24);
    bar->setFont(TerminalTypography::system(10));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(8);
    m_status = plainLabel(QString(), std::nullopt, Palette::muted());
    row->addWidget(m_status);
    row->addStretch();
    m_changeNote = plainLabel(Texts::changeNote(m_store.changeBasis()), std::nullopt, Palette::muted());
    row->addWidget(m_changeNote);
    return bar;
}

void ProductComparisonView::showProduct()
{
    const auto product = m_state->product();
    m_title->setText(Texts::title(m_state->prefix()));
    m_basis->setText(Texts::basis(product));
    // Without a product there is nothing to reload, so the button goes and the empty text alone
    // explains the page.
    m_reload->setVisible(product.has_value());
    showPeriodButtons();
    // The empty text depends on whether there is a product, so it has to be set again here even if
    // the loading state did not change.
    showStatus();
}

void ProductComparisonView::showRows()
{
    // Everything below follows from this number: with 0 rows both step buttons are off and the
    // empty page shows; from 1 row on they work and the splitter shows.
    const qsizetype rows = m_state->rows().size();
    m_count->setText(Texts::count(rows));
    m_previous->setEnabled(rows > 0);
    m_next->setEnabled(rows > 0);
    m_content->setCurrentWidget(rows > 0 ? static_cast<QWidget *>(m_splitter) : m_empty);
    // The buttons judge the listed rows, so a changed list can change which period they mark, even
    // under the same scope.
    showPeriodButtons();
    showSelection();
}

// The buttons judge and set the choice of the rows listed now, under the product's scope.
void ProductComparisonView::showPeriodButtons()
{
    m_periodButtons.show(*m_headerRow, m_state->scope(), m_state->rows());
}

void ProductComparisonView::showSelection()
{
    // The returned panel is not needed, as there is no placeholder to switch to.
    m_panel.show(m_state->selectedEntry(), *m_chartSide);
}

void ProductComparisonView::showStatus()
{
    const bool loading = m_state->loadingProduct();
    const auto &error = m_state->productError();
    m_spinner->setVisible(loading);
    // Set even while the table covers the empty page, so the text is right as soon as the rows run
    // out.
    m_emptyText->setText(Texts::emptyText(m_state->product().has_value(), loading));
    m_status->setText(Texts::status(loading, error.has_value()));
    // The label lives as long as the view, so colour and tool tip are written in both cases;
    // otherwise an old error would still show after a successful load.
    setTextColour(*m_status, error ? Palette::orange() : Palette::muted());
    m_status->setToolTip(error ? literalToolTip(*error) : QString());
}

void ProductComparisonView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A window coming back from the task bar was never gone.
    if (!event->spontaneous())
        m_state->shown();
}

void ProductComparisonView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Mirrors showEvent(): a spontaneous hide, as from minimising, leaves the state running.
    if (!event->spontaneous())
        m_state->left();
}
