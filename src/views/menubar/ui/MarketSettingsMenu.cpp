/*
 * Builds the settings menu and keeps its marks and titles in step with the store and the updater.
 * Clicks go out through lambdas that write to the store or to the updater; the display comes back
 * through change signals and is never set from the click alone. Each group of controls is
 * therefore wired in both directions and filled once by hand, since the signals report only later
 * changes.
 */
#include "views/menubar/ui/MarketSettingsMenu.h"

#include "stores/market/MarketStore.h"
#include "views/menubar/SettingsMenuTexts.h"
#include "views/updates/AppUpdates.h"

#include <QActionGroup>

namespace {

// One exclusive checkable row per choice; returns what checks the row of the current choice.
template <typename T>
std::function<void()> addChoices(QMenu &menu, const QList<T> &choices, const std::function<QString(T)> &text,
                                 const std::function<T()> &current, const std::function<void(T)> &choose)
{
    // The group is exclusive by default, so checking one row unchecks the others. Group and rows
    // belong to the menu and go with it.
    auto *group = new QActionGroup(&menu);
    QList<QAction *> rows;
    for (const T choice : choices) {
        QAction *row = menu.addAction(text(choice));
        row->setCheckable(true);
        group->addAction(row);
        rows.append(row);
        // Choosing the checked row again writes too: the store decides what is a change.
        QObject::connect(row, &QAction::triggered, &menu, [choose, choice] { choose(choice); });
    }
    // Rows and choices share their indexes, which is how a value finds its row. The lambda holds
    // copies, because it outlives this function.
    return [rows, choices, current] {
        const T now = current();
        for (qsizetype index = 0; index < rows.size(); ++index)
            rows.at(index)->setChecked(choices.at(index) == now);
    };
}

} // namespace

// The visibility row is added in the initialiser list and so becomes the menu's first row.
// m_settings has to be ready before the body, which reads it to fill the controls.
MarketSettingsMenu::MarketSettingsMenu(MarketStore &store, AppUpdates &updates, QAction *monitorSettings,
                                       bool development, QWidget *parent)
    : QMenu(QStringLiteral("设置"), parent),
      m_settings(store),
      m_visible(addAction(QStringLiteral("显示菜单栏报价"))),
      m_adjustment(new QMenu(this)),
      m_basis(new QMenu(this)),
      m_updates(new QMenu(QStringLiteral("软件更新"), this))
{
    setToolTipsVisible(true);
    m_visible->setCheckable(true);
    m_visible->setChecked(m_settings.visible());
    // Uses triggered, which setChecked does not emit, so the update from the mirror below cannot
    // write back to the store.
    connect(m_visible, &QAction::triggered, this, [&store](bool checked) { store.setMenuBarVisible(checked); });
    connect(&m_settings, &MarketMenuSettings::visibleChanged, this,
            [this] { m_visible->setChecked(m_settings.visible()); });
    addSeparator();
    // The menu shows this action without owning it, so it stays usable elsewhere after the menu is
    // gone.
    addAction(monitorSettings);
    addSeparator();

    const auto checkAdjustment = addChoices<StockAdjustmentMode>(
        *m_adjustment, StockAdjustmentModes::allCases(), StockAdjustmentModes::title,
        [this] { return m_settings.adjustment(); },
        [&store](StockAdjustmentMode mode) { store.setStockAdjustmentMode(mode); });
    const auto checkBasis = addChoices<ChangeBasis>(
        *m_basis, ChangeBases::allCases(), SettingsMenuTexts::basisRow, [this] { return m_settings.basis(); },
        [&store](ChangeBasis basis) { store.setChangeBasis(basis); });
    // Title and mark change together, so the submenu's caption cannot name another mode than the
    // checked row.
    const auto showAdjustment = [this, checkAdjustment] {
        m_adjustment->setTitle(SettingsMenuTexts::adjustmentTitle(m_settings.adjustment()));
        checkAdjustment();
    };
    const auto showBasis = [this, checkBasis] {
        m_basis->setTitle(SettingsMenuTexts::basisTitle(m_settings.basis()));
        checkBasis();
    };
    connect(&m_settings, &MarketMenuSettings::adjustmentChanged, this, showAdjustment);
    connect(&m_settings, &MarketMenuSettings::basisChanged, this, showBasis);
    showAdjustment();
    showBasis();
    // Being a child of this menu does not make a submenu appear in it; addMenu does, and the order
    // of these calls sets the order of the rows.
    addMenu(m_adjustment);
    addMenu(m_basis);
    addSeparator();

    addUpdateItems(updates, development);
    addMenu(m_updates);
}

void MarketSettingsMenu::addUpdateItems(AppUpdates &updates, bool development)
{
    using Kind = SettingsMenuTexts::UpdateEntry::Kind;
    // One action per entry, in list order. The kind alone decides the wiring, so a development
    // build, whose entries are all lines, connects nothing to the updater.
    for (const SettingsMenuTexts::UpdateEntry &entry : SettingsMenuTexts::updateEntries(development)) {
        QAction *item = m_updates->addAction(entry.text);
        switch (entry.kind) {
        case Kind::automaticChecks: {
            item->setCheckable(true);
            const auto follow = [item, &updates] { item->setChecked(updates.automaticallyChecksForUpdates()); };
            // Without a package the switch changes nothing, and the mark says so.
            connect(item, &QAction::triggered, &updates, [&updates, follow](bool on) {
                updates.setAutomaticallyChecksForUpdates(on);
                // Qt has already flipped the mark when triggered arrives. Reading the value back
                // corrects it where the updater kept its old setting and so may have no change to
                // announce.
                follow();
            });
            // The item is the receiver, so the connection ends with the menu while the updater
            // lives on.
            connect(&updates, &AppUpdates::automaticallyChecksForUpdatesChanged, item, follow);
            follow();
            break;
        }
        case Kind::checkNow: {
            // The row is greyed out whenever the updater cannot check, and follows it in both
            // directions.
            const auto follow = [item, &updates] { item->setEnabled(updates.canCheckForUpdates()); };
            connect(item, &QAction::triggered, &updates, [&updates] { updates.checkForUpdates(); });
            connect(&updates, &AppUpdates::canCheckForUpdatesChanged, item, follow);
            follow();
            break;
        }
        case Kind::line:
            // Disabled, it reads as a note and cannot be chosen.
            item->setEnabled(false);
            break;
        }
    }
}
