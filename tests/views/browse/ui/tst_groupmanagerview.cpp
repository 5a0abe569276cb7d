#include "../../../stores/market/MarketStoreFixture.h"
#include "views/browse/ui/GroupManagerView.h"
#include "views/theme/ui/TerminalActionButton.h"
#include "views/theme/ui/TerminalButton.h"
#include "views/theme/ui/TerminalSearchField.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

namespace {

void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The texts a group row shows: name and size.
QStringList rowTexts(const GroupManagerView &view)
{
    QStringList texts;
    for (const TerminalButton *row : view.groupRows()) {
        QStringList parts;
        for (const QLabel *label : row->findChildren<QLabel *>())
            parts.append(label->text());
        texts.append(parts.join(u' '));
    }
    return texts;
}

QPushButton *alertButton(QMessageBox *alert, const QString &text)
{
    for (QAbstractButton *button : alert->buttons())
        if (button->text() == text)
            return qobject_cast<QPushButton *>(button);
    return nullptr;
}

struct Manager
{
    Manager()
    {
        MarketStore &store = fixture.store;
        store.setInstruments({{"sh600519", "贵州茅台"}, {"sz000858", "五粮液"}, {"rt_hk00700", "腾讯控股"}});
        store.setFavorites({"sh600519", "sz000858", "rt_hk00700"});
        store.setFavoriteOrder({"sh600519", "sz000858", "rt_hk00700"});
        a = *store.createGroup(QStringLiteral("A组"));
        b = *store.createGroup(QStringLiteral("B组"));
        store.setMembership({"sh600519", "贵州茅台"}, a, true);
        store.setMembership({"sz000858", "五粮液"}, a, true);
        store.setEditingGroupID(a);
        view = std::make_unique<GroupManagerView>(store, [this](const QString &id) { opened.append(id); });
        view->resize(840, 620);
        view->show();
    }

    bool active()
    {
        view->activateWindow();
        return QTest::qWaitForWindowActive(view.get());
    }

    MarketStoreFixture fixture;
    QString a;
    QString b;
    QStringList opened;
    std::unique_ptr<GroupManagerView> view;
};

} // namespace

class TestGroupManagerView : public QObject
{
    Q_OBJECT

private slots:
    void showsTheEditedGroup()
    {
        Manager m;
        QCOMPARE(rowTexts(*m.view), (QStringList{"A组 2", "B组 0"}));
        QCOMPARE(m.view->renameField()->text(), QStringLiteral("A组"));
        QCOMPARE(m.view->countLabel()->text(), QStringLiteral("2 个品种"));
        QList<QCheckBox *> boxes = m.view->checklist();
        QCOMPARE(boxes.size(), 3);
        QCOMPARE((QList<bool>{boxes[0]->isChecked(), boxes[1]->isChecked(), boxes[2]->isChecked()}),
                 (QList<bool>{true, true, false}));
        QVERIFY(m.view->monitorButton()->isEnabled());
        QVERIFY(m.view->errorLine()->isHidden());

        // Unticking leaves this group only.
        boxes[0]->click();
        settle();
        QCOMPARE(m.fixture.store.groupSymbols(m.a), QStringList{"sz000858"});
        QVERIFY(m.fixture.store.favorites().contains("sh600519"));
        QCOMPARE(rowTexts(*m.view), (QStringList{"A组 1", "B组 0"}));

        // A search that finds nothing; the count stays the group's.
        m.view->searchField()->input()->setText(QStringLiteral("不存在"));
        QVERIFY(m.view->checklist().isEmpty());
        QVERIFY(m.view->noMatchLine()->isVisibleTo(m.view.get()));
        QCOMPARE(m.view->noMatchLine()->text(), QStringLiteral("没有匹配的自选品种"));
        QCOMPARE(m.view->countLabel()->text(), QStringLiteral("1 个品种"));
    }

    void aRefusedNameShowsTheErrorUntilASuccessOrAnotherGroup()
    {
        Manager m;
        QLineEdit *create = m.view->createField();
        QVERIFY(!m.view->createButton()->isEnabled());
        QTest::keyClicks(create, QStringLiteral("  "));
        QVERIFY(!m.view->createButton()->isEnabled());
        // Return still tries.
        QTest::keyClick(create, Qt::Key_Return);
        QCOMPARE(m.view->errorLine()->text(), QStringLiteral("请输入不重复的分组名称"));
        QVERIFY(!m.view->errorLine()->isHidden());
        create->clear();
        create->setText(QStringLiteral("a组"));
        QVERIFY(m.view->createButton()->isEnabled());
        m.view->createButton()->click();
        QCOMPARE(create->text(), QStringLiteral("a组"));
        QVERIFY(!m.view->errorLine()->isHidden());
        QCOMPARE(m.fixture.store.groups().size(), 2);

        // Another group edited: no error, its name, no search.
        m.view->searchField()->input()->setText(QStringLiteral("茅台"));
        m.view->renameField()->setText(QStringLiteral("草稿"));
        m.view->groupRows()[1]->click();
        settle();
        QCOMPARE(m.fixture.store.editingGroupID(), m.b);
        QVERIFY(m.view->errorLine()->isHidden());
        QCOMPARE(m.view->renameField()->text(), QStringLiteral("B组"));
        QVERIFY(m.view->searchField()->text().isEmpty());
        QVERIFY(!m.view->monitorButton()->isEnabled());

        create->clear();
        create->setText(QStringLiteral("白酒"));
        QTest::keyClick(create, Qt::Key_Return);
        settle();
        QCOMPARE(rowTexts(*m.view), (QStringList{"A组 2", "B组 0", "白酒 0"}));
        QCOMPARE(m.view->renameField()->text(), QStringLiteral("白酒"));
        QVERIFY(create->text().isEmpty());
    }

    void deletingAsksFirst()
    {
        Manager m;
        m.view->deleteButton()->click();
        QMessageBox *alert = m.view->deleteAlert();
        QVERIFY(alert);
        QCOMPARE(alert->text(), QStringLiteral("删除分组“A组”？"));
        QCOMPARE(alert->informativeText(), QStringLiteral("组内品种仍保留在全部自选中。"));
        QVERIFY(QTest::qWaitForWindowExposed(alert));
        QTest::keyClick(alert, Qt::Key_Escape);
        settle();
        QVERIFY(!m.view->deleteAlert());
        QCOMPARE(m.fixture.store.groups().size(), 2);

        m.view->deleteButton()->click();
        alertButton(m.view->deleteAlert(), QStringLiteral("取消（Esc）"))->click();
        settle();
        QCOMPARE(m.fixture.store.groups().size(), 2);

        m.view->deleteButton()->click();
        alertButton(m.view->deleteAlert(), QStringLiteral("删除分组"))->click();
        settle();
        QCOMPARE(rowTexts(*m.view), QStringList{"B组 0"});
        QCOMPARE(m.view->renameField()->text(), QStringLiteral("B组"));
        QVERIFY(m.fixture.store.favorites().contains("sh600519"));

        m.view->deleteButton()->click();
        alertButton(m.view->deleteAlert(), QStringLiteral("删除分组"))->click();
        settle();
        QVERIFY(m.view->groupRows().isEmpty());
        QVERIFY(m.view->editPane()->isHidden());
        QVERIFY(!m.view->placeholder()->isHidden());
        QCOMPARE(m.view->placeholder()->text(), QStringLiteral("新建分组，再选择要一起观看的自选品种"));
    }

    void theMonitorOpensOnTheGroupByButtonOrKeys()
    {
        Manager m;
        QVERIFY(m.active());
        m.fixture.store.setEditingGroupID(m.b);
        QTest::keyClick(m.view.get(), Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(m.opened.isEmpty());
        m.fixture.store.setEditingGroupID(m.a);
        QTest::keyClick(m.view.get(), Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(m.fixture.store.monitorGroupID(), m.a);
        QCOMPARE(m.opened, QStringList{"monitor"});
        m.view->monitorButton()->click();
        QCOMPARE(m.opened, (QStringList{"monitor", "monitor"}));
    }
};

QTEST_MAIN(TestGroupManagerView)
#include "tst_groupmanagerview.moc"
