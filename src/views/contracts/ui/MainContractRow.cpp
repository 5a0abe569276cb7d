/*
 * Builds one list row and keeps its look in step with the shared MainContractsState. Input goes to
 * the state: a click on the body selects, the handle reports drags, and the context menu moves the
 * row. The look comes back by another way, when the list calls showState(), which updates the
 * labels and asks for a repaint; paintEvent() then reads selection and drop target straight from
 * the state. The star and the quote follow their own stores and need no call from here.
 */
#include "views/contracts/ui/MainContractRow.h"

#include "market/theme/Palette.h"
#include "stores/contracts/MainContractsStore.h"
#include "views/contracts/MainContractRowLayout.h"
#include "views/contracts/MainContractTexts.h"
#include "views/contracts/MainContractsState.h"
#include "views/contracts/ui/MainContractFavorite.h"
#include "views/contracts/ui/MainContractQuote.h"
#include "views/contracts/ui/MainContractRowMenu.h"
#include "views/theme/LiteralText.h"
#include "views/theme/Opacity.h"
#include "views/theme/TerminalTypography.h"
#include "views/theme/ui/HandleDrag.h"
#include "views/theme/ui/PlainButton.h"
#include "views/theme/ui/PlainLabel.h"
#include "views/theme/ui/SymbolView.h"
#include "views/theme/ui/TerminalDivider.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

// `entry` is copied into m_entry, so the row keeps the entry it was made for even after the
// directory changes. The list compares the two to decide whether the row must be replaced.
MainContractRow::MainContractRow(MainContractsState &state, Favorites &favorites, const CatalogEntry &entry,
                                 QScrollArea &list, std::function<void(const QString &)> openWindow, QWidget *parent)
    : QWidget(parent),
      m_state(state),
      m_entry(entry),
      m_openWindow(std::move(openWindow)),
      m_handle(new SymbolView(Symbol::lines, QSize(12, 32), 9)),
      m_star(new MainContractFavorite(favorites, entry.instrument)),
      m_name(plainLabel(MainContractRowLayout::name(entry.instrument), TerminalTypography::system(12, QFont::Medium),
                        QColor(Qt::white))),
      m_night(plainLabel(QStringLiteral("无夜盘"), TerminalTypography::system(9), Palette::muted())),
      m_code(plainLabel(entry.instrument.code(), TerminalTypography::monospaced(10), Palette::muted())),
      m_quote(new MainContractQuote(state.store(), entry.instrument.symbol))
{
    setFixedHeight(int(MainContractRowLayout::height));
    const Instrument &instrument = entry.instrument;
    m_handle->setColour(Palette::muted());
    m_handle->setAccessibleName(MainContractTexts::handleAccessibleName(instrument));
    m_handle->setToolTip(literalToolTip(QStringLiteral("拖动调整主力品种顺序，换月后保留位置")));
    m_handle->setCursor(Qt::OpenHandCursor);
    // The drag callbacks pass on only a position and this row's entry; which row is the target is
    // decided in the state, and the drop bar is painted by whichever row that turns out to be.
    new HandleDrag(
        m_handle, list, [this](double y) { m_state.dragMoved(m_entry, y); },
        [this](double y) { m_state.dragEnded(m_entry, y); }, [this] { m_state.dragDropped(); });

    // A long name gives way and is cut; the code and the quote keep their widths.
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_code->setFixedWidth(58);
    auto *face = new QWidget;
    auto *faceRow = new QHBoxLayout(face);
    faceRow->setContentsMargins(0, 0, 0, 0);
    faceRow->setSpacing(6);
    faceRow->addWidget(m_name, 1);
    faceRow->addWidget(m_night);
    faceRow->addWidget(m_code);
    faceRow->addWidget(m_quote);
    // Name, night tag, code and quote form the face of a single button, so a click on any of these
    // parts selects the contract. Handle and star stay outside it and keep their own mouse
    // handling.
    m_body = new PlainButton(face);
    m_body->setAccessibleName(instrument.name);
    m_body->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The tooltip for a verified contract, the hidden night tag and the white name match
    // m_unverified and m_dimmed being false. showState() acts on differences only, so the starting
    // look must agree with those fields.
    m_body->setToolTip(literalToolTip(MainContractTexts::rowToolTip(entry, false)));
    m_night->hide();

    auto *row = new QHBoxLayout;
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(6);
    row->addWidget(m_handle);
    row->addWidget(m_star);
    row->addWidget(m_body, 1);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(row, 1);
    column->addWidget(new TerminalDivider);

    const QString symbol = instrument.symbol;
    // The row does not repaint itself here; that follows when the list answers the state's
    // selectedChanged.
    connect(m_body, &QAbstractButton::clicked, this, [&state, symbol] { state.setSelected(symbol); });
    showState();
}

void MainContractRow::showState()
{
    // Only what changed is set again: a palette or tooltip set costs far more than the test.
    const bool dimmed = m_state.dimmed(m_entry);
    if (dimmed != m_dimmed) {
        m_dimmed = dimmed;
        setTextColour(*m_name, dimmed ? Palette::muted() : QColor(Qt::white));
        // The night tag shows exactly while the name is muted, so one flag covers both.
        m_night->setVisible(dimmed);
    }
    const bool unverified = m_state.directory().unverifiedSymbols().contains(m_entry.instrument.symbol);
    if (unverified != m_unverified) {
        m_unverified = unverified;
        m_body->setToolTip(literalToolTip(MainContractTexts::rowToolTip(m_entry, unverified)));
    }
    // Unconditional, because selection and drop target are not cached in the row and there is
    // nothing to compare them with.
    update();
}

void MainContractRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Painted by the row itself, so the tint and the bars lie beneath the child widgets.
    if (m_state.selected() == m_entry.instrument.symbol) {
        painter.fillRect(rect(), faded(Palette::accent(), 0.06));
        painter.fillRect(QRect(0, 0, 2, height()), Palette::accent());
    }
    if (m_state.dropTarget() == m_entry.instrument.symbol) {
        // The bar lies along the bottom edge for a drop after this row, at 32 - 2 = 30, and along
        // the top edge at 0 for a drop before it.
        const int top = m_state.dropAfter() ? height() - 2 : 0;
        painter.fillRect(QRect(0, top, width(), 2), Palette::accent());
    }
}

void MainContractRow::contextMenuEvent(QContextMenuEvent *event)
{
    // Not exec(): a move rebuilds the list while the menu is open.
    auto *menu = new MainContractRowMenu(m_state, m_entry, m_openWindow, this);
    // popup() returns at once, so the menu has to delete itself when it closes. It is also a child
    // of the row and goes with it if the row is deleted first.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}
