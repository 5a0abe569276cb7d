/*
 * Builds a row of buttons for one instrument. The product comparison button is chosen only at
 * construction, so callers of productComparison() must check for null; the click on the last
 * button is handled here, while the others are handed what they need from the context.
 */
#include "views/panel/ui/InstrumentActions.h"

#include "stores/market/MarketStore.h"
#include "views/instrument/ui/InstrumentFavoriteButton.h"
#include "views/instrument/ui/ProductComparisonButton.h"
#include "views/instrument/ui/RelatedInstrumentsButton.h"
#include "views/theme/ui/TerminalButton.h"
#include "views/theme/ui/TerminalControlLabel.h"

#include <QHBoxLayout>

InstrumentActions::InstrumentActions(const Context &context, const Instrument &instrument, bool showProductComparison,
                                     QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    if (showProductComparison) {
        m_productComparison = new ProductComparisonButton(context.store, instrument, true, context.openWindow);
        row->addWidget(m_productComparison, 0, Qt::AlignVCenter);
    }
    row->addWidget(new InstrumentFavoriteButton(context.favorites, instrument, true), 0, Qt::AlignVCenter);
    row->addWidget(new RelatedInstrumentsButton(context.store, context.catalog, context.mainContracts,
                                                context.openWindow, instrument, true, false), 0,
                   Qt::AlignVCenter);

    auto *face = new TerminalControlLabel;
    face->setIcon(Symbol::arrowUpForwardSquare);
    m_mainWindow = new TerminalButton(face);
    m_mainWindow->setToolTip(QStringLiteral("在主窗口查看详情"));
    m_mainWindow->setAccessibleName(QStringLiteral("在主窗口查看详情"));
    // The captures outlive `context`, which may be a temporary: the store by address, the callback
    // and the instrument by value. The selection is made before the window opens, and without a
    // callback only the selection happens.
    connect(m_mainWindow, &TerminalButton::clicked, this,
            [store = &context.store, open = context.openWindow, instrument] {
                store->browse(instrument);
                if (open)
                    open(QStringLiteral("market"));
            });
    row->addWidget(m_mainWindow, 0, Qt::AlignVCenter);
    // Fixed, so a header short of width does not squeeze the buttons.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}
