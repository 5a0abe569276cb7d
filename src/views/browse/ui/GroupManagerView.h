#pragma once

#include "views/browse/GroupManager.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

class GroupChecklist;
class MarketStore;
class QLabel;
class QLineEdit;
class QMessageBox;
class QStackedWidget;
class QVBoxLayout;
class ShrinkingLabel;
class TerminalActionButton;
class TerminalButton;
class TerminalSearchField;

// The content of the window "groups": the groups on the left (a click edits one) with the
// create field below them; the edited group's name, delete button, a searchable checklist of
// every favourite and "整组看盘" on the right. Every change goes to the store at once.
class GroupManagerView : public QWidget
{
    Q_OBJECT

public:
    GroupManagerView(MarketStore &store, std::function<void(const QString &id)> openWindow,
                     QWidget *parent = nullptr);

    QList<TerminalButton *> groupRows() const;
    QLineEdit *createField() const { return m_createField; }
    TerminalActionButton *createButton() const { return m_createButton; }
    QWidget *editPane() const { return m_editPane; }
    QLabel *placeholder() const { return m_placeholder; }
    QLineEdit *renameField() const { return m_renameField; }
    TerminalActionButton *renameButton() const { return m_renameButton; }
    TerminalActionButton *deleteButton() const { return m_deleteButton; }
    TerminalSearchField *searchField() const { return m_search; }
    QLabel *countLabel() const { return m_count; }
    GroupChecklist *checklist() const { return m_checklist; }
    QLabel *noMatchLine() const { return m_noMatch; }
    TerminalActionButton *monitorButton() const { return m_monitorButton; }
    QLabel *errorLine() const { return m_error; }
    // The open delete confirmation; none while closed.
    QMessageBox *deleteAlert() const;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A group's row in the left column, changed in place while the groups stay the same.
    struct GroupRow
    {
        QString id;
        TerminalButton *button = nullptr;
        QWidget *face = nullptr;
        ShrinkingLabel *name = nullptr;
        QLabel *count = nullptr;
    };

    QWidget *groupColumn();
    QWidget *editPaneContent();
    void followEditedGroup();
    void showGroups();
    void makeGroupRows();
    void showGroup();
    // `keepPlace`: the same rows changed, so the list keeps its scroll position and current row.
    void showChecklist(bool keepPlace);
    void favoritesChanged();
    void showFields();
    void confirmDelete();
    void monitor();

    MarketStore &m_store;
    std::function<void(const QString &)> m_openWindow;
    GroupManager m_manager;
    QString m_editedID;

    QVBoxLayout *m_groupRows = nullptr;
    QList<GroupRow> m_groupRowsShown;
    QLineEdit *m_createField = nullptr;
    TerminalActionButton *m_createButton = nullptr;
    QWidget *m_editPane = nullptr;
    QLabel *m_placeholder = nullptr;
    QLineEdit *m_renameField = nullptr;
    TerminalActionButton *m_renameButton = nullptr;
    TerminalActionButton *m_deleteButton = nullptr;
    TerminalSearchField *m_search = nullptr;
    QLabel *m_count = nullptr;
    QStackedWidget *m_checkStack = nullptr;
    GroupChecklist *m_checklist = nullptr;
    // The group whose members the checklist ticks.
    QString m_checklistGroupID;
    QLabel *m_noMatch = nullptr;
    TerminalActionButton *m_monitorButton = nullptr;
    QLabel *m_error = nullptr;
    QPointer<QMessageBox> m_alert;
};
