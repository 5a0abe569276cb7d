/*
 * Builds the tray popup's content once and then keeps it in step with the market store. Store
 * signals that call for another look at the instrument go to followInstrument, which ends in
 * refreshQuote; signals about figures alone go straight to refreshQuote. The labels are refilled
 * in place, while the header buttons, the US button and the chart belong to one instrument and are
 * replaced when the symbol changes. The rotation check box writes to the store, and
 * refreshRotation brings the store's value back into it. Showing and hiding the view tell the
 * store whether the popup is open.
 */
#include "views/menubar/ui/MenuBarMarketView.h"

#include "market/theme/Palette.h"
#include "stores/market/MarketStore.h"
#include "views/instrument/MarketFavorites.h"
#include "views/instrument/ui/InstrumentFavoriteButton.h"
#include "views/instrument/ui/ProductComparisonButton.h"
#include "views/instrument/ui/USExtendedButton.h"
#include "views/menubar/MenuBarPopover.h"
#include "views/menubar/ui/MenuBarIntradayPanel.h"
#include "views/menubar/ui/MenuBarRotationBlock.h"
#include "views/menubar/ui/MenuBarSymbolPicker.h"
#include "views/theme/LiteralText.h"
#include "views/theme/TerminalTypography.h"
#include "views/theme/ui/DarkSheet.h"
#include "views/theme/ui/FittingScrollArea.h"
#include "views/theme/ui/PlainLabel.h"
#include "views/theme/ui/QuoteSummary.h"
#include "views/theme/ui/RetireWidget.h"
#include "views/theme/ui/ShrinkingLabel.h"
#include "views/theme/ui/TerminalActionButton.h"
#include "views/theme/ui/TerminalCheckBox.h"
#include "views/theme/ui/TerminalDivider.h"
#include "views/updates/ui/NewVersionButton.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QShortcut>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

constexpr int popupWidth = 420;
constexpr int chartHeight = 250;

// Starts empty: the constructor's closing followInstrument and refreshQuote put in the first text,
// and later refreshes replace it.
QLabel *smallLine(const QFont &font, const QColor &colour)
{
    return plainLabel({}, font, colour);
}

} // namespace

// The widgets and layouts made in the initialiser list have no parent yet; they get one when the
// layouts and the scroll area below take them in. The two calls at the end fill in the first
// state, because the store's signals report only later changes. They must stay last, since they
// use widgets and slots set up before them.
MenuBarMarketView::MenuBarMarketView(MarketStore &store, AppUpdates &updates, MenuBarEnvironment environment,
                                     QWidget *parent)
    : QWidget(parent),
      m_store(store),
      m_environment(std::move(environment)),
      m_title(new ShrinkingLabel(TerminalTypography::title(), 1, Qt::white)),
      m_code(smallLine(TerminalTypography::monospaced(11), Palette::muted())),
      m_header(new QHBoxLayout),
      m_summary(new QuoteSummary({})),
      m_reference(smallLine(TerminalTypography::system(11), Palette::muted())),
      m_status(smallLine(TerminalTypography::system(11), Palette::muted())),
      m_stamp(smallLine(TerminalTypography::monospaced(11), Palette::muted())),
      m_usSlot(new QVBoxLayout),
      m_failure(plainLabel(QStringLiteral("更新失败，正在重新获取"), TerminalTypography::system(11), Palette::orange())),
      m_panelSlot(new QVBoxLayout),
      m_rotates(terminalCheckBox(QStringLiteral("轮播自选 · 每 5 秒切换"))),
      m_rotation(new MenuBarRotationBlock(store)),
      m_picker(new MenuBarSymbolPicker(store))
{
    setFixedWidth(popupWidth);
    setUpDarkSheet(*this);

    m_header->setContentsMargins(0, 0, 0, 0);
    // The stretch gives the title all the spare width and pushes the code to the right edge.
    // followInstrument later inserts the buttons between the two.
    m_header->addWidget(m_title, 1);
    m_header->addWidget(m_code);
    m_summary->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    auto *referenceRow = new QHBoxLayout;
    referenceRow->addWidget(m_reference);
    referenceRow->addStretch();
    referenceRow->addWidget(m_status);
    m_usSlot->setContentsMargins(0, 0, 0, 0);
    m_panelSlot->setContentsMargins(0, 0, 0, 0);

    connect(m_rotates, &QCheckBox::toggled, this, [this](bool on) { m_store.setMenuBarRotates(on); });

    m_openMarket = new TerminalActionButton(QStringLiteral("打开行情窗口"));
    connect(m_openMarket, &QAbstractButton::clicked, this, [this] { openWindowAndClose(QStringLiteral("market")); });
    auto *bottomRow = new QHBoxLayout;
    bottomRow->addWidget(new NewVersionButton(updates));
    bottomRow->addStretch();
    bottomRow->addWidget(m_openMarket);

    m_quit = new TerminalActionButton(MenuBarPopover::quitTitle(m_environment.development), std::nullopt,
                                      QStringLiteral("Ctrl+Q"));
    m_quit->setToolTip(QStringLiteral("退出应用 · Ctrl+Q"));
    // Shared by the button and the shortcut. The environment's quit is empty by default, and
    // calling an empty std::function throws, so the application's own quit stands in for it.
    const auto quit = [this] {
        if (m_environment.quit)
            m_environment.quit();
        else
            QApplication::quit();
    };
    connect(m_quit, &QAbstractButton::clicked, this, quit);
    // A QShortcut has window scope by default, so the keys work wherever the focus is inside the
    // popup's window.
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this), &QShortcut::activated, this, quit);
    auto *quitRow = new QHBoxLayout;
    quitRow->addStretch();
    quitRow->addWidget(m_quit);

    auto *sections = new QWidget;
    auto *column = new QVBoxLayout(sections);
    // No bottom margin: the gap above the picker comes from the 12 pixel top margin of the pinned
    // part, which stays when this column scrolls.
    column->setContentsMargins(16, 16, 16, 0);
    column->setSpacing(12);
    column->addLayout(m_header);
    column->addWidget(m_summary);
    column->addLayout(referenceRow);
    column->addWidget(m_stamp);
    column->addLayout(m_usSlot);
    column->addWidget(m_failure);
    column->addLayout(m_panelSlot);
    column->addWidget(new TerminalDivider);
    column->addWidget(m_rotates);
    column->addWidget(m_rotation);
    m_sections = new FittingScrollArea(sections);

    // The picker, opening the main window and quitting stay in reach below what scrolls.
    auto *pinned = new QWidget;
    // With a fixed vertical policy this part keeps its height, so a shortage of room falls on the
    // scroll area.
    pinned->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *controls = new QVBoxLayout(pinned);
    controls->setContentsMargins(16, 12, 16, 16);
    controls->setSpacing(12);
    controls->addWidget(m_picker);
    controls->addLayout(bottomRow);
    controls->addLayout(quitRow);

    auto *frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);
    frame->addWidget(m_sections);
    frame->addWidget(pinned);

    // The braced list compiles only while all its signals share one signature. Running the slot
    // for a change that leaves the symbol as it was is cheap: it refreshes the texts and keeps the
    // chart.
    for (const auto signal :
         {&MarketStore::selectedInstrumentChanged, &MarketStore::favoritesChanged, &MarketStore::favoriteOrderChanged,
          &MarketStore::instrumentsChanged, &MarketStore::menuBarRotatesChanged, &MarketStore::menuBarSymbolChanged,
          &MarketStore::menuBarExcludedChanged, &MarketStore::menuBarRotationSymbolChanged})
        connect(&store, signal, this, &MenuBarMarketView::followInstrument);
    for (const auto signal :
         {&MarketStore::quotesChanged, &MarketStore::failedSymbolsChanged, &MarketStore::changeBasisChanged,
          &MarketStore::changeReferencesChanged, &MarketStore::overseasCacheChanged, &MarketStore::overseasDayChanged,
          &MarketStore::supplementalLimitsChanged, &MarketStore::refreshIntervalChanged})
        connect(&store, signal, this, &MenuBarMarketView::refreshQuote);
    // This signal is in the first list too: there it updates the instrument, here the check box
    // and the block under it.
    connect(&store, &MarketStore::menuBarRotatesChanged, this, &MenuBarMarketView::refreshRotation);
    followInstrument();
    refreshRotation();
}

MenuBarMarketView::~MenuBarMarketView() = default;

void MenuBarMarketView::showEvent(QShowEvent *event)
{
    // Spontaneous events come from the window system, for example when a window is minimised and
    // restored. Neither handler counts them as opening or closing, so the store's flag follows
    // only the application's own show and hide.
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    // The rotation holds still while the user looks at it.
    m_store.setMenuBarPopoverVisible(true);
    m_store.startPolling();
}

void MenuBarMarketView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        m_store.setMenuBarPopoverVisible(false);
}

// Asks the store for the ticker's instrument and remakes the per-instrument widgets only if the
// symbol differs from the one they were made for. The texts are set on every call, so a new name
// for the same symbol reaches the title without reloading the chart. m_made lets the first call
// through whatever the symbol is.
void MenuBarMarketView::followInstrument()
{
    const auto instrument = m_store.menuBarInstrument();
    const QString symbol = instrument ? instrument->symbol : QString();
    if (!m_made || symbol != m_shownSymbol) {
        m_made = true;
        m_shownSymbol = symbol;
        // The star may be the one clicked, removing the favourite shown.
        retireWidget(m_actions);
        retireWidget(m_usButton);
        retireWidget(m_panel);
        // Cleared at once because the pointers are refilled only when there is an instrument.
        // Without one, the accessors return null instead of a retired widget.
        m_actions = nullptr;
        m_usButton = nullptr;
        m_panel = nullptr;
        if (instrument) {
            m_actions = new QWidget;
            auto *row = new QHBoxLayout(m_actions);
            row->setContentsMargins(0, 0, 0, 0);
            // Goes through openWindowAndClose, so a window opened from these buttons closes the
            // popup just as the market button does.
            const auto openWindow = [this](const QString &id) { openWindowAndClose(id); };
            row->addWidget(new ProductComparisonButton(m_store, *instrument, true, openWindow));
            row->addWidget(new InstrumentFavoriteButton(*new MarketFavorites(m_store, m_actions), *instrument, true));
            // Index 1 lies between the title at 0 and the code.
            m_header->insertWidget(1, m_actions);
            m_usButton = new USExtendedButton(m_store, *instrument, openWindow);
            m_usSlot->addWidget(m_usButton, 0, Qt::AlignLeft);
            // The panel is made for one instrument for its whole life, so another symbol needs a
            // new panel.
            m_panel = new MenuBarIntradayPanel(m_store, *instrument, m_environment.services);
            m_panel->setFixedHeight(chartHeight);
            m_panelSlot->addWidget(m_panel);
        }
    }
    const QString title = instrument ? instrument->name : QStringLiteral("Orvel Market");
    m_title->setText(title);
    m_title->setToolTip(literalToolTip(title));
    m_code->setText(instrument ? instrument->code() : QString());
    refreshQuote();
}

// openWindow is called without a check, unlike quit: its default does nothing, and a caller that
// replaces it must pass something callable. window() returns the view itself when no popup wraps
// it, and then nothing is closed.
void MenuBarMarketView::openWindowAndClose(const QString &id)
{
    m_environment.openWindow(id);
    // The popup would keep the pointer and the keys from the window it opened.
    if (QWidget *popup = window(); popup != this)
        popup->close();
}

// Rebuilds every quote text from the store on each call, so no signal has to say what changed.
// Both the instrument and its quote may be missing, and each use below has its own fallback.
void MenuBarMarketView::refreshQuote()
{
    const auto instrument = m_store.menuBarInstrument();
    const auto quote = m_store.menuBarQuote();
    QuoteSummary::Fields fields;
    fields.change = m_store.changeText(quote);
    fields.last = quote ? std::optional(quote->last) : std::nullopt;
    // An unknown change is coloured like a change of 0.
    fields.colour = Palette::move(m_store.change(quote).value_or(0));
    fields.limitUp = m_store.isLimitUp(quote);
    fields.priceDecimals = instrument ? instrument->priceDecimals() : 2;
    fields.changeSize = 28;
    fields.priceSize = 14;
    fields.stacked = false;
    m_summary->setFields(fields);
    m_reference->setText(QStringLiteral("较") + m_store.referenceLabel(quote));
    m_status->setText(m_store.refreshStatus());
    m_stamp->setText(quote ? quote->stamp : QStringLiteral("等待行情…"));
    // Shown only when the instrument on display is among the failed symbols; failures of others
    // leave the line hidden.
    m_failure->setVisible(instrument && m_store.failedSymbols().contains(instrument->symbol));
}

void MenuBarMarketView::refreshRotation()
{
    // setChecked emits toggled when the state changes, and that would write the value just read
    // back into the store. The blocker lasts until the end of the function.
    const QSignalBlocker quiet(m_rotates);
    m_rotates->setChecked(m_store.menuBarRotates());
    m_rotation->setVisible(m_store.menuBarRotates());
}
