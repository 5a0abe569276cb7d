#include "views/browse/ui/GroupManagerView.h"

#include "market/theme/Palette.h"
#include "stores/market/MarketStore.h"
#include "views/browse/ui/GroupChecklist.h"
#include "views/theme/LiteralText.h"
#include "views/theme/Opacity.h"
#include "views/theme/TerminalTypography.h"
#include "views/theme/ui/DarkSheet.h"
#include "views/theme/ui/PlainLabel.h"
#include "views/theme/ui/RetireWidget.h"
#include "views/theme/ui/ShrinkingLabel.h"
#include "views/theme/ui/TerminalActionButton.h"
#include "views/theme/ui/TerminalButton.h"
#include "views/theme/ui/TerminalControlLabel.h"
#include "views/theme/ui/TerminalDivider.h"
#include "views/theme/ui/TerminalInput.h"
#include "views/theme/ui/TerminalSearchField.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// A scrolling, top-aligned column; `rows` receives its rows before the closing stretch.
QScrollArea *scrollingColumn(QWidget *&content, QVBoxLayout *&rows)
{
    auto *area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    content = new QWidget;
    rows = new QVBoxLayout(content);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    rows->addStretch();
    area->setWidget(content);
    return area;
}

void setTextIfOther(QLineEdit *field, const QString &text)
{
    if (field->text() != text)
        field->setText(text);
}

} // namespace

GroupManagerView::GroupManagerView(MarketStore &store, std::function<void(const QString &)> openWindow,
                                   QWidget *parent)
    : QWidget(parent), m_store(store), m_openWindow(std::move(openWindow)), m_manager(store),
      m_editedID(store.editingGroupID())
{
    setUpDarkSheet(*this, {.font = TerminalTypography::system(12), .whiteFieldText = true, .fieldsOnBackground = true});

    auto *header = new QWidget;
    header->setFixedHeight(44);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(12, 0, 12, 0);
    headerRow->addWidget(plainLabel(QStringLiteral("自选分组"), TerminalTypography::title()));
    headerRow->addStretch();
    auto *discover = new TerminalControlLabel;
    discover->setTitle(QStringLiteral("发现品种"));
    discover->setIcon(Symbol::plus);
    discover->setActive(true);
    auto *discoverButton = new TerminalButton(discover);
    connect(discoverButton, &QAbstractButton::clicked, this, [this] {
        if (m_openWindow)
            m_openWindow(QStringLiteral("catalog"));
    });
    headerRow->addWidget(discoverButton);

    m_placeholder = plainLabel(GroupManager::placeholderText(), std::nullopt, Palette::muted());
    m_placeholder->setAlignment(Qt::AlignCenter);
    m_editPane = editPaneContent();

    auto *main = new QHBoxLayout;
    main->setSpacing(0);
    main->addWidget(groupColumn());
    main->addWidget(new TerminalDivider(true));
    main->addWidget(m_editPane, 1);
    main->addWidget(m_placeholder, 1);

    m_error = plainLabel(QString(), TerminalTypography::caption(), Palette::orange());
    m_error->setContentsMargins(10, 10, 10, 10);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header);
    column->addWidget(new TerminalDivider);
    column->addLayout(main, 1);
    column->addWidget(m_error);

    // The window's own Ctrl+Shift+M; the main window's is scoped to that window.
    auto *monitorKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M), this);
    monitorKey->setContext(Qt::WindowShortcut);
    connect(monitorKey, &QShortcut::activated, this, &GroupManagerView::monitor);

    connect(&m_store, &MarketStore::groupsChanged, this, [this] {
        showGroups();
        showGroup();
    });
    connect(&m_store, &MarketStore::editingGroupIDChanged, this, &GroupManagerView::followEditedGroup);
    // What the favourites resolve to: the order and every list of known instruments.
    for (const auto changed : {&MarketStore::favoriteOrderChanged, &MarketStore::instrumentsChanged,
                               &MarketStore::browsingInstrumentsChanged, &MarketStore::productInstrumentsChanged})
        connect(&m_store, changed, this, &GroupManagerView::favoritesChanged);
    m_manager.shown();
    showGroups();
    showGroup();
    showFields();
}

QWidget *GroupManagerView::groupColumn()
{
    auto *column = new QWidget;
    column->setFixedWidth(190);
    auto *stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    QWidget *list = nullptr;
    stack->addWidget(scrollingColumn(list, m_groupRows), 1);
    stack->addWidget(new TerminalDivider);

    m_createField = new TerminalInput;
    m_createField->setPlaceholderText(QStringLiteral("新分组名称"));
    m_createField->setToolTip(QStringLiteral("输入新分组名称后，按 ↩ 新建"));
    m_createField->installEventFilter(this);
    auto *fieldBox = new QVBoxLayout;
    fieldBox->setContentsMargins(10, 10, 10, 10);
    fieldBox->addWidget(m_createField);
    stack->addLayout(fieldBox);

    m_createButton = new TerminalActionButton(QStringLiteral("新建分组"), std::nullopt, QStringLiteral("↩"), true);
    m_createButton->setKeysShown(false);
    m_createButton->setToolTip(QStringLiteral("在新分组名称输入框内按 ↩ 新建"));
    auto *buttonBox = new QVBoxLayout;
    buttonBox->setContentsMargins(10, 0, 10, 12);
    buttonBox->addWidget(m_createButton);
    stack->addLayout(buttonBox);

    connect(m_createField, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_manager.newName = text;
        m_createButton->setEnabled(m_manager.canCreate());
    });
    const auto create = [this] {
        m_manager.create();
        showFields();
    };
    connect(m_createField, &QLineEdit::returnPressed, this, create);
    connect(m_createButton, &QAbstractButton::clicked, this, create);
    return column;
}

QWidget *GroupManagerView::editPaneContent()
{
    auto *pane = new QWidget;
    auto *stack = new QVBoxLayout(pane);
    stack->setContentsMargins(12, 12, 12, 12);
    stack->setSpacing(12);

    auto *nameRow = new QHBoxLayout;
    m_renameField = new TerminalInput;
    m_renameField->setPlaceholderText(QStringLiteral("分组名称"));
    m_renameField->setToolTip(QStringLiteral("编辑名称后，按 ↩ 重命名"));
    m_renameField->installEventFilter(this);
    nameRow->addWidget(m_renameField, 1);
    m_renameButton = new TerminalActionButton(QStringLiteral("重命名"), std::nullopt, QStringLiteral("↩"), false);
    m_renameButton->setKeysShown(false);
    m_renameButton->setToolTip(QStringLiteral("在分组名称输入框内按 ↩ 重命名"));
    nameRow->addWidget(m_renameButton);
    m_deleteButton = new TerminalActionButton(QStringLiteral("删除分组"), Symbol::trash, std::nullopt, false,
                                              TerminalActionButton::Role::destructive);
    m_deleteButton->setToolTip(QStringLiteral("删除当前分组，品种仍保留在自选中"));
    nameRow->addWidget(m_deleteButton);
    stack->addLayout(nameRow);

    auto *searchRow = new QHBoxLayout;
    m_search = new TerminalSearchField(QStringLiteral("搜索自选 · 名称 / 代码"));
    searchRow->addWidget(m_search, 1);
    m_count = plainLabel(QString(), std::nullopt, Palette::muted());
    searchRow->addWidget(m_count);
    stack->addLayout(searchRow);

    m_checklist = new GroupChecklist;
    connect(m_checklist, &GroupChecklist::toggled, this, [this](const Instrument &instrument, bool included) {
        m_store.setMembership(instrument, m_checklistGroupID, included);
    });
    auto *noMatchPage = new QWidget;
    auto *noMatchColumn = new QVBoxLayout(noMatchPage);
    noMatchColumn->setContentsMargins(0, 0, 0, 0);
    m_noMatch = plainLabel(GroupManager::noMatchText(), std::nullopt, Palette::muted());
    m_noMatch->setContentsMargins(24, 24, 24, 24);
    noMatchColumn->addWidget(m_noMatch);
    noMatchColumn->addStretch();
    m_checkStack = new QStackedWidget;
    m_checkStack->addWidget(m_checklist);
    m_checkStack->addWidget(noMatchPage);
    stack->addWidget(m_checkStack, 1);

    auto *footer = new QHBoxLayout;
    footer->addWidget(plainLabel(QStringLiteral("可加入多个分组，取消勾选仅移出当前组"), TerminalTypography::caption(),
                                 Palette::muted()));
    footer->addStretch();
    m_monitorButton = new TerminalActionButton(QStringLiteral("整组看盘"), std::nullopt,
                                               QStringLiteral("Ctrl+Shift+M"), true);
    m_monitorButton->setToolTip(QStringLiteral("整组看盘 · Ctrl+Shift+M"));
    footer->addWidget(m_monitorButton);
    stack->addLayout(footer);

    connect(m_renameField, &QLineEdit::textChanged, this, [this](const QString &text) { m_manager.editedName = text; });
    const auto rename = [this] {
        m_manager.rename();
        showFields();
    };
    connect(m_renameField, &QLineEdit::returnPressed, this, rename);
    connect(m_renameButton, &QAbstractButton::clicked, this, rename);
    connect(m_deleteButton, &QAbstractButton::clicked, this, &GroupManagerView::confirmDelete);
    connect(m_search->input(), &QLineEdit::textChanged, this, [this](const QString &text) {
        if (text == m_manager.search)
            return;
        m_manager.search = text;
        showChecklist(false);
    });
    connect(m_monitorButton, &QAbstractButton::clicked, this, &GroupManagerView::monitor);
    return pane;
}

QList<TerminalButton *> GroupManagerView::groupRows() const
{
    QList<TerminalButton *> rows;
    for (const GroupRow &row : m_groupRowsShown)
        rows.append(row.button);
    return rows;
}

QMessageBox *GroupManagerView::deleteAlert() const
{
    return m_alert;
}

void GroupManagerView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A window coming back from the task bar was never gone: an unconfirmed rename stays.
    if (event->spontaneous())
        return;
    m_manager.shown();
    showFields();
}

// The "↩" key caps show while their field has the focus.
bool GroupManagerView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        const bool focused = event->type() == QEvent::FocusIn;
        if (watched == m_createField)
            m_createButton->setKeysShown(focused);
        else if (watched == m_renameField)
            m_renameButton->setKeysShown(focused);
    }
    return QWidget::eventFilter(watched, event);
}

void GroupManagerView::followEditedGroup()
{
    if (m_store.editingGroupID() == m_editedID)
        return;
    m_editedID = m_store.editingGroupID();
    m_manager.editedGroupChanged();
    showGroups();
    showFields();
    showGroup();
}

void GroupManagerView::showGroups()
{
    const QList<WatchlistGroup> &groups = m_store.groups();
    const bool same = std::equal(groups.cbegin(), groups.cend(), m_groupRowsShown.cbegin(), m_groupRowsShown.cend(),
                                 [](const WatchlistGroup &group, const GroupRow &row) { return group.id == row.id; });
    if (!same)
        makeGroupRows();
    const QString &edited = m_store.editingGroupID();
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const WatchlistGroup &group = groups[i];
        const GroupRow &row = m_groupRowsShown[i];
        const bool current = group.id == edited;
        row.name->setText(group.name);
        row.name->setToolTip(literalToolTip(group.name));
        setTextColour(*row.name, current ? Palette::accent() : QColor(Qt::white));
        row.count->setText(QString::number(group.symbols.size()));
        row.face->setAutoFillBackground(current);
        row.button->setAccessibleName(group.name);
    }
}

// One row per group; a click inside may be replacing the rows, so the old go after the event.
void GroupManagerView::makeGroupRows()
{
    for (const GroupRow &row : std::as_const(m_groupRowsShown))
        retireWidget(row.button);
    m_groupRowsShown.clear();
    int index = 0;
    for (const WatchlistGroup &group : m_store.groups()) {
        GroupRow row{.id = group.id};
        row.face = new QWidget;
        // Inside a button a face would fill with the button colour.
        row.face->setBackgroundRole(QPalette::Window);
        QPalette highlight = row.face->palette();
        highlight.setColor(QPalette::Window, faded(Palette::accent(), 0.08));
        row.face->setPalette(highlight);
        auto *line = new QHBoxLayout(row.face);
        line->setContentsMargins(12, 12, 12, 12);
        // A long name is cut; the count beside it stays in the column.
        row.name = new ShrinkingLabel(TerminalTypography::system(12), 1.0);
        line->addWidget(row.name, 1);
        row.count = plainLabel(QString(), std::nullopt, Palette::muted());
        line->addWidget(row.count);
        row.button = new TerminalButton(row.face);
        connect(row.button, &QAbstractButton::clicked, this, [this, id = group.id] { m_store.setEditingGroupID(id); });
        m_groupRows->insertWidget(index++, row.button);
        m_groupRowsShown.append(row);
    }
}

void GroupManagerView::showGroup()
{
    const auto group = m_manager.group();
    m_editPane->setVisible(group.has_value());
    m_placeholder->setVisible(!group);
    m_count->setText(m_manager.countText());
    m_monitorButton->setEnabled(m_manager.canMonitor());
    if (!group)
        m_checklistGroupID.clear();
    else if (group->id != m_checklistGroupID)
        showChecklist(false);
    else
        m_checklist->setMembers(group->symbols);
}

void GroupManagerView::showChecklist(bool keepPlace)
{
    const auto group = m_manager.group();
    if (!group)
        return;
    m_checklistGroupID = group->id;
    const QList<Instrument> items = m_manager.items();
    m_checklist->setRows(items, group->symbols, keepPlace);
    m_checkStack->setCurrentIndex(items.isEmpty() ? 1 : 0);
}

void GroupManagerView::favoritesChanged()
{
    m_manager.favoritesChanged();
    showChecklist(true);
}

// Pushes the manager's texts to the fields and the error line.
void GroupManagerView::showFields()
{
    setTextIfOther(m_createField, m_manager.newName);
    setTextIfOther(m_renameField, m_manager.editedName);
    if (m_search->text() != m_manager.search) {
        m_search->setText(m_manager.search);
        showChecklist(false);
    }
    m_createButton->setEnabled(m_manager.canCreate());
    m_error->setText(m_manager.error);
    m_error->setVisible(!m_manager.error.isEmpty());
}

void GroupManagerView::confirmDelete()
{
    const auto edited = m_manager.group();
    if (m_alert || !edited)
        return;
    m_alert = new QMessageBox(this);
    m_alert->setAttribute(Qt::WA_DeleteOnClose);
    m_alert->setIcon(QMessageBox::Warning);
    m_alert->setTextFormat(Qt::PlainText);
    m_alert->setText(m_manager.deleteTitle());
    m_alert->setInformativeText(GroupManager::deleteMessage());
    QPushButton *cancel = m_alert->addButton(QStringLiteral("取消（Esc）"), QMessageBox::RejectRole);
    QPushButton *remove = m_alert->addButton(QStringLiteral("删除分组"), QMessageBox::DestructiveRole);
    m_alert->setEscapeButton(cancel);
    m_alert->setDefaultButton(cancel);
    // The group the alert names: while it is open, another window may have the manager edit
    // another group.
    connect(remove, &QAbstractButton::clicked, this, [this, id = edited->id] { m_store.deleteGroup(id); });
    m_alert->open();
}

void GroupManagerView::monitor()
{
    m_manager.monitor(m_openWindow);
}
