/*
 * Puts one pressable control in a fixed-size widget and keeps its face in step with the store's
 * links for one instrument. The constructor picks the face by form and wraps it in a menu button
 * or a plain one. A link change in the store runs showLinks, which redraws the face from the
 * current count. A press either runs manage at once or opens the menu, which fillMenu builds
 * afresh from the store.
 */
#include "views/instrument/ui/RelatedInstrumentsButton.h"

#include "stores/market/MarketStore.h"
#include "views/instrument/RelatedInstrumentTexts.h"
#include "views/instrument/ui/RelatedInstrumentsEditor.h"
#include "views/instrument/ui/RelatedWidgetLabel.h"
#include "views/theme/LiteralText.h"
#include "views/theme/ui/CompactControlLabel.h"
#include "views/theme/ui/TerminalButton.h"
#include "views/theme/ui/TerminalControlLabel.h"
#include "views/theme/ui/TerminalMenuButton.h"

#include <QHBoxLayout>
#include <QMenu>

RelatedInstrumentsButton::RelatedInstrumentsButton(MarketStore &store, CatalogStore &catalog,
                                                   MainContractsStore &mainContracts,
                                                   std::function<void(const QString &)> openWindow,
                                                   const Instrument &instrument, bool compact, bool glassStyle,
                                                   const std::optional<QString> &widgetName, int widgetWidth,
                                                   QWidget *parent)
    : QWidget(parent),
      m_store(store),
      m_catalog(catalog),
      m_mainContracts(mainContracts),
      m_openWindow(std::move(openWindow)),
      m_instrument(instrument),
      m_widgetName(widgetName)
{
    QWidget *face = nullptr;
    // A widget name wins over glass style, and glass style counts only together with compact.
    // Exactly one of the three label pointers is set here, and showLinks tells the faces apart by
    // which one is non-null.
    if (widgetName) {
        m_widgetLabel = new RelatedWidgetLabel(instrument, *widgetName, std::max(widgetWidth, 0));
        face = m_widgetLabel;
    } else if (glassStyle && compact) {
        m_glassLabel = new CompactControlLabel({});
        face = m_glassLabel;
    } else {
        m_controlLabel = new TerminalControlLabel;
        m_controlLabel->setIcon(Symbol::link);
        face = m_controlLabel;
    }

    if (compact || widgetName) {
        auto *button = new TerminalMenuButton(face, this);
        m_menu = button->menu();
        connect(m_menu, &QMenu::aboutToShow, this, &RelatedInstrumentsButton::fillMenu);
        m_control = button;
    } else {
        m_control = new TerminalButton(face, this);
        connect(m_control, &QAbstractButton::clicked, this, &RelatedInstrumentsButton::manage);
    }
    // In widget form the label covers the whole control, so its own tooltip is the one seen.
    m_control->setToolTip(widgetName ? literalToolTip(RelatedInstrumentTexts::widgetToolTip(*widgetName))
                                     : RelatedInstrumentTexts::controlToolTip);
    m_control->setAccessibleName(RelatedInstrumentTexts::accessibleName(instrument, widgetName));

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_control, 0, Qt::AlignLeft | Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    connect(&m_store, &MarketStore::instrumentLinksChanged, this, &RelatedInstrumentsButton::showLinks);
    showLinks();
}

void RelatedInstrumentsButton::showLinks()
{
    const int count = int(m_store.related(m_instrument).size());
    if (m_widgetLabel) {
        m_widgetLabel->setLinked(count > 0);
    } else if (m_glassLabel) {
        m_glassLabel->setFields({.title = RelatedInstrumentTexts::glassTitle(count),
                                 .icon = Symbol::link,
                                 .trailingIcon = Symbol::chevronDown,
                                 .active = count > 0});
    } else {
        // m_menu is null only in the full form, which spells out the count; with a menu the title
        // is left out and the icon stands alone.
        m_controlLabel->setTitle(m_menu ? std::nullopt
                                        : std::optional(RelatedInstrumentTexts::fullTitle(count)));
        m_controlLabel->setActive(count > 0);
    }
    // A new title can change the face's preferred size, and under a fixed size policy the layout
    // has to be told to ask for it again.
    m_control->updateGeometry();
}

void RelatedInstrumentsButton::fillMenu()
{
    // Drops the actions of the last showing, which the menu owns, so that reopening does not pile
    // up duplicates.
    m_menu->clear();
    using Kind = RelatedInstrumentTexts::MenuItem::Kind;
    for (const auto &item : RelatedInstrumentTexts::menuItems(m_store, m_instrument, m_widgetName.has_value())) {
        switch (item.kind) {
        case Kind::separator:
            m_menu->addSeparator();
            break;
        case Kind::browse:
            m_menu->addAction(item.title, this, [this] {
                m_store.browse(m_instrument);
                if (m_openWindow)
                    m_openWindow(QStringLiteral("market"));
            });
            break;
        case Kind::link:
            // The target is copied into the handler because the item is gone once the loop ends,
            // before the user picks anything.
            m_menu->addAction(literalMenuText(item.title), this, [this, target = *item.target] {
                m_store.browseRelated(target, m_instrument);
                if (m_openWindow)
                    m_openWindow(QStringLiteral("market"));
            });
            break;
        case Kind::manage:
            m_menu->addAction(item.title, this, &RelatedInstrumentsButton::manage);
            break;
        }
    }
}

RelatedInstrumentsEditor *RelatedInstrumentsButton::editor() const
{
    // Defined here because QPointer casts from QObject, which needs the complete editor type; the
    // header only declares it.
    return m_editor;
}

void RelatedInstrumentsButton::manage()
{
    if (m_editor) {
        m_editor->raise();
        m_editor->activateWindow();
        return;
    }
    // The parent is the top-level window, so the sheet does not depend on this button staying
    // alive; it keeps its own copy of the instrument.
    m_editor = new RelatedInstrumentsEditor(m_store, m_catalog, m_mainContracts, m_instrument, window());
    // Closing deletes the sheet, which empties m_editor, so the next call builds a new one.
    m_editor->setAttribute(Qt::WA_DeleteOnClose);
    m_editor->show();
}
