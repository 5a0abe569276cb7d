/*
 * Shows the ticker's current choice on a button and lets the user replace it from a popup list.
 * Store signals lead to refresh(), which reads the title from the store again, so the picker keeps
 * no copy of the choice. A click builds a new list from the store's rows, and a chosen row goes
 * back to the store through MenuBarPopover::choose(). The guarded pointer m_choices is what tells
 * an open list from a closed one.
 */
#include "views/menubar/ui/MenuBarSymbolPicker.h"

#include "stores/market/MarketStore.h"
#include "views/menubar/MenuBarPopover.h"
#include "views/menubar/ui/MenuBarPickerList.h"
#include "views/theme/TerminalTypography.h"
#include "views/theme/ui/PlainLabel.h"
#include "views/theme/ui/PopupOnScreen.h"
#include "views/theme/ui/ShrinkingLabel.h"
#include "views/theme/ui/SymbolView.h"
#include "views/theme/ui/TerminalButton.h"
#include "views/theme/ui/TerminalWindowAppearance.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int listWidth = 300;

// The button's face: the choice on a faint rounded field.
class PickerFace : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // An alpha of 7 %: 0.07 * 255 = 17.85, rounded to 18.
        painter.setBrush(QColor(255, 255, 255, qRound(0.07 * 255)));
        painter.drawRoundedRect(QRectF(rect()), 5, 5);
    }
};

} // namespace

MenuBarSymbolPicker::MenuBarSymbolPicker(MarketStore &store, QWidget *parent)
    : QWidget(parent), m_store(store)
{
    auto *face = new PickerFace;
    face->setMinimumHeight(28);
    auto *faceRow = new QHBoxLayout(face);
    faceRow->setContentsMargins(10, 0, 10, 0);
    faceRow->setSpacing(8);
    auto *title = new ShrinkingLabel(TerminalTypography::control(), 1, Qt::white);
    m_title = title;
    faceRow->addWidget(title, 1);
    faceRow->addWidget(new SymbolView(Symbol::chevronDown, QSize(10, 10), 9));
    m_button = new TerminalButton(face);
    m_button->setAccessibleName(QStringLiteral("菜单栏品种"));
    connect(m_button, &QAbstractButton::clicked, this, &MenuBarSymbolPicker::toggleChoices);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    QLabel *label = plainLabel(QStringLiteral("菜单栏品种"), TerminalTypography::control());
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    row->addWidget(label);
    row->addWidget(m_button, 1);

    // The braces deduce one pointer type for the whole list, so a signal added here must have the
    // same signature as the others.
    for (const auto signal :
         {&MarketStore::selectedInstrumentChanged, &MarketStore::favoritesChanged, &MarketStore::favoriteOrderChanged,
          &MarketStore::instrumentsChanged, &MarketStore::menuBarRotatesChanged, &MarketStore::menuBarSymbolChanged,
          &MarketStore::menuBarExcludedChanged, &MarketStore::menuBarRotationSymbolChanged})
        connect(&store, signal, this, &MenuBarSymbolPicker::refresh);
    // The title is filled once by hand, since it would otherwise stay empty until the first
    // signal.
    refresh();
}

void MenuBarSymbolPicker::refresh()
{
    const QString title = MenuBarPopover::selectionTitle(m_store);
    m_title->setText(title);
    m_button->setAccessibleDescription(title);
}

void MenuBarSymbolPicker::toggleChoices()
{
    // A click while the list is open closes it. The QPointer turns null when the list is deleted,
    // so a later click passes this test and builds a new one.
    if (m_choices) {
        m_choices->close();
        return;
    }
    // A snapshot taken at opening: later store changes reach the button's title through refresh(),
    // but not the rows of an open list.
    const QList<MenuBarPopover::PickerRow> rows = MenuBarPopover::pickerRows(m_store);
    auto *list = new QWidget(this, Qt::Popup);
    // Without this a closed list would live on as a hidden child, m_choices would stay set, and
    // the next click would only close it again.
    list->setAttribute(Qt::WA_DeleteOnClose);
    TerminalWindowAppearance().apply(*list);
    auto *choices = new MenuBarPickerList;
    choices->setRows(rows);
    connect(choices, &MenuBarPickerList::chosen, this, &MenuBarSymbolPicker::choose);
    auto *frame = new QVBoxLayout(list);
    frame->setContentsMargins(6, 6, 6, 6);
    frame->addWidget(choices);
    // Below the button, or above it when the tray popup sits at the bottom of the screen. One
    // row more than the choices: "跟随当前品种".
    placeBeside(*list, QRect(m_button->mapToGlobal(QPoint(0, 0)), m_button->size()),
                QSize(listWidth, MenuBarPopover::pickerHeight(rows.size() - 1)));
    m_choices = list;
    list->show();
}

void MenuBarSymbolPicker::choose(const QString &symbol)
{
    // The title is not touched here: it is left to the store's signals connected in the
    // constructor.
    MenuBarPopover::choose(m_store, symbol);
    // The row clicked lives in the list: it closes and goes after the event.
    if (m_choices)
        m_choices->close();
}
