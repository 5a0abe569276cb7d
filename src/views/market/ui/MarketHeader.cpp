/*
 * Lays out the main window's top row and turns its two window buttons into calls of the openWindow
 * callback, each with a window id. The monitor can be reached by button and by key, and both go
 * through openMonitor, which sets the monitor's group in the store before it asks for the window.
 * The quick-search hint and the main-contract button merely display their keys.
 */
#include "views/market/ui/MarketHeader.h"

#include "market/theme/Palette.h"
#include "stores/market/MarketStore.h"
#include "views/theme/TerminalTypography.h"
#include "views/theme/ui/ShortcutHint.h"
#include "views/theme/ui/TerminalButton.h"
#include "views/theme/ui/TerminalControlLabel.h"
#include "views/theme/ui/TerminalWordmark.h"
#include "views/updates/ui/NewVersionButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QShortcut>

namespace {

// The keys text is for display only: nothing is bound here, so a caller that wants the shortcut to
// work must create it. The button comes back without a parent and gets one when it is added to the
// header's layout.
TerminalButton *controlButton(const QString &title, Symbol icon, const QString &keys, bool active,
                              const QString &toolTip)
{
    auto *face = new TerminalControlLabel;
    face->setTitle(title);
    face->setIcon(icon);
    face->setKeys(keys);
    face->setActive(active);
    auto *button = new TerminalButton(face);
    button->setToolTip(toolTip);
    return button;
}

// Names the launcher's shortcut; the launcher itself handles the key.
QWidget *quickSearchHint()
{
    auto *hint = new QWidget;
    auto *row = new QHBoxLayout(hint);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto *title = new QLabel(QStringLiteral("快速搜索"));
    title->setFont(TerminalTypography::system(10));
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, Palette::muted());
    title->setPalette(palette);
    row->addWidget(title, 0, Qt::AlignVCenter);
    row->addWidget(new ShortcutHint(QStringLiteral("Ctrl+J")), 0, Qt::AlignVCenter);
    return hint;
}

} // namespace

MarketHeader::MarketHeader(MarketStore &store, AppUpdates &updates, OpenWindow openWindow, QWidget *parent)
    : QWidget(parent), m_store(store), m_openWindow(std::move(openWindow))
{
    setFixedHeight(36);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(15);
    row->addWidget(new TerminalWordmark, 0, Qt::AlignVCenter);
    row->addWidget(quickSearchHint(), 0, Qt::AlignVCenter);
    // The stretch takes up the spare width, which leaves the wordmark and hint on the left and
    // pushes whatever is added later to the right edge.
    row->addStretch(1);
    row->addWidget(new NewVersionButton(updates), 0, Qt::AlignVCenter);

    // Ctrl+Shift+F is the menu command's; this button binds no key.
    auto *mainContracts = controlButton(QStringLiteral("期货主力"), Symbol::listBulletRectangle,
                                        QStringLiteral("Ctrl+Shift+F"), false,
                                        QStringLiteral("期货主力独立窗口 · Ctrl+Shift+F"));
    // The callback is called without a check, so the header must be given a callable one; an empty
    // std::function throws when called.
    connect(mainContracts, &QAbstractButton::clicked, this, [this] { m_openWindow(QStringLiteral("main-contracts")); });
    row->addWidget(mainContracts, 0, Qt::AlignVCenter);

    auto *monitor = controlButton(QStringLiteral("整组看盘"), Symbol::rectangleSplit2x2, QStringLiteral("Ctrl+Shift+M"),
                                  true, QStringLiteral("整组看盘 · Ctrl+Shift+M"));
    connect(monitor, &QAbstractButton::clicked, this, &MarketHeader::openMonitor);
    row->addWidget(monitor, 0, Qt::AlignVCenter);
    // A QShortcut works window-wide by default, so the key fires wherever the focus is in the
    // active window. A second active shortcut with the same keys would make both ambiguous, and
    // activated would no longer be emitted.
    auto *shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M), this);
    connect(shortcut, &QShortcut::activated, this, &MarketHeader::openMonitor);
}

void MarketHeader::openMonitor()
{
    // The monitor shows the group the sidebar shows.
    m_store.setMonitorGroupID(m_store.sidebarGroupID());
    // Comes after the group is set, so a monitor that reads the store while opening already finds
    // the right group.
    m_openWindow(QStringLiteral("monitor"));
}
