/*
 * Ties the store to a tray icon and a popup built on demand. Store changes run refreshLabel(),
 * which renews the tooltip and, once the popup exists, its title image. A click runs
 * togglePanel(), which hides an open popup or builds it if needed, sizes it and places it by the
 * pointer. The icon's visibility follows the settings object, at construction and on each change.
 */
#include "views/app/ui/MarketMenuBarScene.h"

#include "stores/app/AppChannel.h"
#include "stores/market/MarketStore.h"
#include "views/app/MarketStatusLabel.h"
#include "views/menubar/MenuBarQuoteLabel.h"
#include "views/menubar/ui/MenuBarMarketView.h"
#include "views/theme/LiteralText.h"
#include "views/theme/ui/TerminalWindowAppearance.h"

#include <QCursor>
#include <algorithm>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// The image's coverage in the popup's text colour.
QPixmap tinted(QImage image)
{
    const qreal ratio = image.devicePixelRatio();
    // image.rect() counts device pixels while the painter works in logical ones; at a ratio of 1
    // the two agree. The real ratio is put back afterwards so the pixmap draws at its intended
    // size.
    image.setDevicePixelRatio(1);
    QPainter painter(&image);
    // SourceIn keeps the alpha already in the image and takes the colour from the fill, so the
    // glyphs' smooth edges survive.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), Qt::white);
    // Painting must end before the image is changed and converted.
    painter.end();
    image.setDevicePixelRatio(ratio);
    return QPixmap::fromImage(image);
}

} // namespace

MarketMenuBarScene::MarketMenuBarScene(MarketStore &store, AppUpdates &updates, QObject *parent)
    : QObject(parent), m_store(store), m_updates(updates), m_settings(store),
      m_trayIcon(QIcon(QStringLiteral(":/AppIcon.png")))
{
    // What the ticker shows: its instrument, that one's quote and its change.
    for (const auto changed :
         {&MarketStore::selectedInstrumentChanged, &MarketStore::benchmarkSymbolsChanged,
          &MarketStore::favoritesChanged, &MarketStore::favoriteOrderChanged, &MarketStore::menuBarRotatesChanged,
          &MarketStore::menuBarSymbolChanged, &MarketStore::menuBarExcludedChanged,
          &MarketStore::menuBarRotationSymbolChanged, &MarketStore::quotesChanged, &MarketStore::failedSymbolsChanged,
          &MarketStore::changeBasisChanged, &MarketStore::changeReferencesChanged, &MarketStore::overseasCacheChanged,
          &MarketStore::overseasDayChanged})
        connect(&store, changed, this, &MarketMenuBarScene::refreshLabel);
    connect(&m_settings, &MarketMenuSettings::visibleChanged, this,
            [this] { m_trayIcon.setVisible(m_settings.visible()); });
    connect(&m_trayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Only a plain click toggles the popup; double, middle and context clicks arrive with
        // other reasons.
        if (reason == QSystemTrayIcon::Trigger)
            togglePanel();
    });
    refreshLabel();
    m_trayIcon.setVisible(m_settings.visible());
}

MarketMenuBarScene::~MarketMenuBarScene()
{
    // The panel is a top-level widget without a parent, so nothing else deletes it with the scene.
    // Deleting a null pointer does nothing if it was never opened.
    delete m_panel;
}

void MarketMenuBarScene::insertionChanged(bool inserted)
{
    if (m_store.menuBarVisible() != inserted)
        m_store.setMenuBarVisible(inserted);
}

void MarketMenuBarScene::refreshLabel()
{
    // Trays here show an icon, not text: the ticker's line is the tooltip, and its title
    // image heads the popup.
    const MarketStatusLabel label = MarketStatusLabel::of(m_store);
    m_trayIcon.setToolTip(literalToolTip(label.toolTip));
    if (!m_titleLine)
        return;
    m_titleLine->setPixmap(tinted(MenuBarQuoteLabel::image(label.name, label.change, AppChannel::isDevelopment(),
                                                           m_titleLine->devicePixelRatioF())));
    m_titleLine->setAccessibleName(label.accessibleName);
}

void MarketMenuBarScene::togglePanel()
{
    if (m_panel && m_panel->isVisible()) {
        m_panel->hide();
        return;
    }
    if (!m_panel) {
        m_panel = new QWidget(nullptr, Qt::Popup);
        TerminalWindowAppearance().apply(*m_panel);
        auto *column = new QVBoxLayout(m_panel);
        column->setContentsMargins(0, 0, 0, 0);
        m_titleLine = new QLabel;
        m_titleLine->setContentsMargins(12, 8, 12, 0);
        column->addWidget(m_titleLine);
        column->addWidget(new MenuBarMarketView(m_store, m_updates));
        // Earlier refreshes returned before the title, as there was no label yet, so it is filled
        // here before the first size is taken.
        refreshLabel();
    }
    m_panel->adjustSize();
    // Under the pointer, kept on the screen the tray is on.
    const QPoint pointer = QCursor::pos();
    QRect frame(pointer, m_panel->size());
    if (const QScreen *screen = QGuiApplication::screenAt(pointer)) {
        const QRect room = screen->availableGeometry();
        // With a room from 0 to 1919, a panel 320 wide and the pointer at 1800, the left edge
        // moves to 1919 - 320 = 1599. The inner max keeps the upper bound from falling below the
        // lower one, which std::clamp requires; a panel wider than the screen starts at its left
        // edge.
        frame.moveLeft(std::clamp(frame.left(), room.left(), std::max(room.left(), room.right() - frame.width())));
        if (frame.bottom() > room.bottom())
            frame.moveBottom(pointer.y());
    }
    m_panel->move(frame.topLeft());
    m_panel->show();
}
