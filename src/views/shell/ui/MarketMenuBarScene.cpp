#include "views/shell/ui/MarketMenuBarScene.h"

#include "stores/app/AppChannel.h"
#include "stores/market/MarketStore.h"
#include "views/menubar/MenuBarQuoteLabel.h"
#include "views/shell/MarketStatusLabel.h"
#include "views/theme/LiteralText.h"
#include "views/theme/ui/PopupOnScreen.h"
#include "views/theme/ui/RetireWidget.h"
#include "views/theme/ui/TerminalWindowAppearance.h"

#include <QApplication>
#include <QCursor>
#include <QHideEvent>
#include <algorithm>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

// The image's coverage in the popup's text colour.
QPixmap tinted(QImage image)
{
    const qreal ratio = image.devicePixelRatio();
    image.setDevicePixelRatio(1);
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), Qt::white);
    painter.end();
    image.setDevicePixelRatio(ratio);
    return QPixmap::fromImage(image);
}

} // namespace

MarketMenuBarScene::MarketMenuBarScene(MarketStore &store, AppUpdates &updates, MenuBarEnvironment environment,
                                       bool trayAvailable, QObject *parent)
    : QObject(parent), m_store(store), m_updates(updates), m_environment(std::move(environment)),
      m_trayAvailable(trayAvailable), m_settings(store), m_trayIcon(QIcon(QStringLiteral(":/AppIcon.png"))),
      m_shownToggle(m_trayMenu.addAction(QStringLiteral("显示菜单栏报价")))
{
    if (!m_environment.quit)
        m_environment.quit = [] { QApplication::quit(); };
    // What the ticker shows: its instrument, that one's quote and its change.
    for (const auto changed :
         {&MarketStore::selectedInstrumentChanged, &MarketStore::benchmarkSymbolsChanged,
          &MarketStore::favoritesChanged, &MarketStore::favoriteOrderChanged, &MarketStore::menuBarRotatesChanged,
          &MarketStore::menuBarSymbolChanged, &MarketStore::menuBarExcludedChanged,
          &MarketStore::menuBarRotationSymbolChanged, &MarketStore::quotesChanged, &MarketStore::failedSymbolsChanged,
          &MarketStore::changeBasisChanged, &MarketStore::changeReferencesChanged, &MarketStore::overseasCacheChanged,
          &MarketStore::overseasDayChanged})
        connect(&store, changed, this, &MarketMenuBarScene::refreshLabel);
    connect(&m_settings, &MarketMenuSettings::visibleChanged, this, [this] {
        followVisible();
        quitWithoutWindow();
    });
    connect(&m_trayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            togglePanel();
    });
    // The tray here reports no removal of its items: taking the ticker out is this menu's.
    m_shownToggle->setCheckable(true);
    connect(m_shownToggle, &QAction::triggered, this, [this](bool shown) { insertionChanged(shown); });
    m_trayIcon.setContextMenu(&m_trayMenu);
    refreshLabel();
    followVisible();
}

MarketMenuBarScene::~MarketMenuBarScene()
{
    delete m_panel;
    // The application quits with its last window again.
    QGuiApplication::setQuitOnLastWindowClosed(true);
}

void MarketMenuBarScene::insertionChanged(bool inserted)
{
    if (m_store.menuBarVisible() != inserted)
        m_store.setMenuBarVisible(inserted);
}

void MarketMenuBarScene::followVisible()
{
    const bool shown = m_settings.visible();
    m_trayIcon.setVisible(shown);
    m_shownToggle->setChecked(shown);
    if (!shown && m_panel)
        m_panel->hide();
    // While the item is there it brings the main window back; without it, closing the last
    // window quits, and the item leaving with no window open quits too.
    const bool keepsAlive = shown && m_trayAvailable;
    QGuiApplication::setQuitOnLastWindowClosed(!keepsAlive);
}

void MarketMenuBarScene::quitWithoutWindow()
{
    if (m_settings.visible() || !m_trayAvailable)
        return;
    const QWidgetList windows = QApplication::topLevelWidgets();
    const bool windowShown = std::any_of(windows.cbegin(), windows.cend(), [](const QWidget *window) {
        return window->isVisible() && window->windowType() != Qt::Popup;
    });
    if (!windowShown)
        m_environment.quit();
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
        column->setSpacing(0);
        column->setSizeConstraint(QLayout::SetFixedSize);
        m_titleLine = new QLabel;
        m_titleLine->setContentsMargins(12, 8, 12, 0);
        column->addWidget(m_titleLine);
        m_panel->installEventFilter(this);
        refreshLabel();
    }
    // Made anew at each opening: the list collapsed, the picker closed, the chart from scratch.
    m_content = new MenuBarMarketView(m_store, m_updates, m_environment);
    const QPoint pointer = QCursor::pos();
    m_room = screenRoom(pointer);
    // Never taller than the screen: below the title image the content scrolls.
    m_content->setMaximumHeight(std::max(0, contentRoom(*m_panel, m_room).height() - m_titleLine->sizeHint().height()));
    m_panel->layout()->addWidget(m_content);
    m_panel->adjustSize();
    // Under the pointer, or above it with the tray at the bottom; kept on the tray's screen.
    QRect frame(pointer, m_panel->size());
    if (!m_room.isEmpty() && frame.bottom() > m_room.bottom())
        frame.moveBottom(pointer.y());
    m_panel->move(frame.topLeft());
    m_panel->show();
    keepOnScreen(*m_panel, m_room);
}

bool MarketMenuBarScene::eventFilter(QObject *watched, QEvent *event)
{
    // The content grew after the popup was placed (a failure line, the rotation list).
    if (watched == m_panel && event->type() == QEvent::Resize && m_panel->isVisible())
        keepOnScreen(*m_panel, m_room);
    // The popup closed: its content goes, after the click that may have closed it.
    if (watched == m_panel && event->type() == QEvent::Hide && !static_cast<QHideEvent *>(event)->spontaneous()) {
        retireWidget(m_content);
        m_content = nullptr;
    }
    return QObject::eventFilter(watched, event);
}
