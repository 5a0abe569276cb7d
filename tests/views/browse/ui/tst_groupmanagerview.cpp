/*
 * Checks the window that manages favourite groups: its list of groups, the rename and create
 * fields, the checklist of members, deletion and opening the monitor. Manager sets up two small
 * groups for tests that read exact contents, while ManyFavorites fills one empty group's checklist
 * with up to thousands of rows for scrolling, filtering and cost. Tests act through the widgets or
 * change the MarketStore directly, run the posted events with settle(), then compare widgets and
 * store. Both directions are covered: edits in the view reach the store, and changes made in the
 * store show in the view.
 */
#include "../../../stores/market/MarketStoreFixture.h"
#include "HoverToolTip.h"
#include "views/browse/ui/GroupChecklist.h"
#include "views/browse/ui/GroupManagerView.h"
#include "views/theme/LiteralText.h"
#include "views/theme/ui/TerminalActionButton.h"
#include "views/theme/ui/TerminalButton.h"
#include "views/theme/ui/TerminalSearchField.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <ctime>

namespace {

// Delivers queued work and then pending deletions, which the first call leaves waiting. Without
// the second pass, widgets already given up with deleteLater() would still turn up in
// findChildren() and in the counts made from it.
void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The texts a group row shows: name and size.
QStringList rowTexts(const GroupManagerView &view)
{
    // The labels are joined in child order, name before size: a group A组 with two members reads
    // "A组 2".
    QStringList texts;
    for (const TerminalButton *row : view.groupRows()) {
        QStringList parts;
        for (const QLabel *label : row->findChildren<QLabel *>())
            parts.append(label->text());
        texts.append(parts.join(u' '));
    }
    return texts;
}

// Finds a button by the caption the user reads, so a test presses what the alert offers. Returns
// null when no button carries that text.
QPushButton *alertButton(QMessageBox *alert, const QString &text)
{
    for (QAbstractButton *button : alert->buttons())
        if (button->text() == text)
            return qobject_cast<QPushButton *>(button);
    return nullptr;
}

// The checklist's ticks, row by row.
QList<bool> ticks(const GroupManagerView &view)
{
    // Covers the rows in the model, in view or not; rows left out by a search are not in it.
    const CheckableInstrumentRowsModel &rows = view.checklist()->rows();
    QList<bool> ticked;
    for (int row = 0; row < rows.rowCount(); ++row)
        ticked.append(rows.isChecked(row));
    return ticked;
}

// The model holds just the rows that pass the search, so an empty list means no match, and its
// size counts rows scrolled out of view too.
QStringList shownNames(const GroupManagerView &view)
{
    const CheckableInstrumentRowsModel &rows = view.checklist()->rows();
    QStringList names;
    for (int row = 0; row < rows.rowCount(); ++row)
        names.append(rows.instrument(row).name);
    return names;
}

// A click on the row's name, where the user reads it.
void clickName(const GroupManagerView &view, int row)
{
    // Asks the delegate for the name's rectangle instead of guessing an offset, and clicks four
    // pixels inside it, clear of the box. The row must be scrolled into view, since the point is
    // taken from its place in the viewport.
    GroupChecklist *list = view.checklist();
    const QRect name = GroupChecklistDelegate::nameFrame(list->visualRect(list->model()->index(row, 0)), *list->style());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(name.left() + 4, name.center().y()));
}

// Three favourites and two groups: A组 holds 贵州茅台 and 五粮液, B组 is empty, and 腾讯控股 is in neither.
// With A组 edited, the ticks start as true, true, false.
struct Manager
{
    Manager()
    {
        MarketStore &store = fixture.store;
        store.setInstruments({{"sh600519", "贵州茅台"}, {"sz000858", "五粮液"}, {"rt_hk00700", "腾讯控股"}});
        store.setFavorites({"sh600519", "sz000858", "rt_hk00700"});
        // The favourites are a set and carry no order, so the order of the checklist is given
        // separately.
        store.setFavoriteOrder({"sh600519", "sz000858", "rt_hk00700"});
        a = *store.createGroup(QStringLiteral("A组"));
        b = *store.createGroup(QStringLiteral("B组"));
        store.setMembership({"sh600519", "贵州茅台"}, a, true);
        store.setMembership({"sz000858", "五粮液"}, a, true);
        // Names A组 outright, before the view is built, so the start does not depend on which group
        // the store would edit after two were created.
        store.setEditingGroupID(a);
        // Each id the view asks to open is recorded, which lets the monitor test count the
        // requests.
        view = std::make_unique<GroupManagerView>(store, [this](const QString &id) { opened.append(id); });
        view->resize(840, 620);
        view->show();
    }

    // Keyboard shortcuts reach only the active window, so tests that use them wait for it here.
    bool active()
    {
        view->activateWindow();
        return QTest::qWaitForWindowActive(view.get());
    }

    // The fixture stands before the view so that the view is destroyed first, while its store
    // still exists.
    MarketStoreFixture fixture;
    QString a;
    QString b;
    QStringList opened;
    std::unique_ptr<GroupManagerView> view;
};

// `count` favourites sz000000, sz000001 … named 品种0000, 品种0001 …, and an empty group
// edited in a manager on screen.
struct ManyFavorites
{
    // Only asks for activation. Tests that need the window active or exposed wait for that
    // themselves, so a failure is reported in the test.
    explicit ManyFavorites(int count)
    {
        MarketStore &store = fixture.store;
        QList<Instrument> instruments;
        QStringList symbols;
        for (int i = 0; i < count; ++i) {
            // Pads to four digits: 7 becomes 0007, which gives sz000007 and 品种0007. The codes sort
            // like the index up to 9999, and index i is also row i while no search is set.
            const QString number = QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
            instruments.append({QStringLiteral("sz00") + number, QStringLiteral("品种") + number});
            symbols.append(instruments.last().symbol);
        }
        store.setInstruments(instruments);
        store.setFavorites(QSet<QString>(symbols.cbegin(), symbols.cend()));
        store.setFavoriteOrder(symbols);
        group = *store.createGroup(QStringLiteral("观察"));
        // No callback is given, as the tests built on this fixture do not open the monitor.
        view = std::make_unique<GroupManagerView>(store, nullptr);
        view->resize(840, 620);
        view->show();
        view->activateWindow();
    }

    // Read from the store and not from the ticks, so a tick that only changes the picture is
    // noticed.
    QStringList members() const { return fixture.store.groupSymbols(group); }

    MarketStoreFixture fixture;
    QString group;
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
        // The edited group's row is tinted on the dark column, not filled with a light button colour.
        QVERIFY(QTest::qWaitForWindowExposed(m.view.get()));
        const QImage shot = m.view->grab().toImage();
        // Four pixels below the row's top edge lies above the text, so the pixel read is the
        // background. Its lightness must stay below 60 out of 255.
        const QPoint inRow = m.view->groupRows()[0]->mapTo(m.view.get(), QPoint(100, 4));
        QVERIFY2(QColor(shot.pixel(inRow)).lightness() < 60, qPrintable(QColor(shot.pixel(inRow)).name()));
        QCOMPARE(ticks(*m.view), (QList<bool>{true, true, false}));
        // The monitor can be opened because A组 has members.
        QVERIFY(m.view->monitorButton()->isEnabled());
        QVERIFY(m.view->errorLine()->isHidden());

        // Unticking leaves this group only.
        clickName(*m.view, 0);
        settle();
        QCOMPARE(m.fixture.store.groupSymbols(m.a), QStringList{"sz000858"});
        // Leaving the group does not end the favourite: the row remains in the checklist, only
        // unticked.
        QVERIFY(m.fixture.store.favorites().contains("sh600519"));
        QCOMPARE(rowTexts(*m.view), (QStringList{"A组 1", "B组 0"}));
        QCOMPARE(ticks(*m.view), (QList<bool>{false, true, false}));

        // A search that finds nothing; the count stays the group's.
        m.view->searchField()->input()->setText(QStringLiteral("不存在"));
        // The list gives way to the no-match line, and clearing the text brings back the three
        // rows in favourite order.
        QVERIFY(shownNames(*m.view).isEmpty());
        // isVisibleTo() asks whether the line would show along with the window, so the result does
        // not depend on the window being on screen.
        QVERIFY(m.view->noMatchLine()->isVisibleTo(m.view.get()));
        QVERIFY(!m.view->checklist()->isVisibleTo(m.view.get()));
        QCOMPARE(m.view->noMatchLine()->text(), QStringLiteral("没有匹配的自选品种"));
        QCOMPARE(m.view->countLabel()->text(), QStringLiteral("1 个品种"));
        m.view->searchField()->input()->clear();
        QCOMPARE(shownNames(*m.view), (QStringList{"贵州茅台", "五粮液", "腾讯控股"}));
        QVERIFY(!m.view->noMatchLine()->isVisibleTo(m.view.get()));
    }

    // The whole row is the box's label: its name takes the click, not only the small box.
    void clickingTheNameTicksTheRow()
    {
        Manager m;
        // Row 2 is 腾讯控股, the one favourite not yet in A组.
        clickName(*m.view, 2);
        settle();
        QCOMPARE(m.fixture.store.groupSymbols(m.a), (QStringList{"sh600519", "sz000858", "rt_hk00700"}));
        QCOMPARE(ticks(*m.view), (QList<bool>{true, true, true}));
    }

    // A tick changes its row in place: the list stays where it was scrolled, the ticked row
    // keeps the keyboard, and Down then Space ticks the next one.
    void aTickKeepsThePlaceAndTheKeyboard()
    {
        ManyFavorites m(2000);
        QVERIFY(QTest::qWaitForWindowActive(m.view.get()));
        GroupChecklist *list = m.view->checklist();
        QScrollBar *bar = list->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        // The middle leaves room on both sides, so a list that jumps to the top or the bottom
        // after a tick gives a different value.
        bar->setValue(bar->maximum() / 2);
        settle();
        const int scrolled = bar->value();
        // The row at the centre has neighbours in view, so the Down key below moves to the next
        // one without any need to scroll.
        const int row = list->indexAt(list->viewport()->rect().center()).row();
        QVERIFY(row > 0);
        // Kept before the click, to compare the stored member with the row that was aimed at.
        const QString symbol = list->rows().instrument(row).symbol;

        clickName(*m.view, row);
        settle();
        QCOMPARE(m.members(), QStringList{symbol});
        QCOMPARE(bar->value(), scrolled);
        // The click must leave focus on the list and the current row on the ticked one, as the
        // keys below start from there.
        QCOMPARE(QApplication::focusWidget(), list);
        QCOMPARE(list->currentIndex().row(), row);

        // The keys go to whichever widget has focus and not to the list by name, so losing focus
        // would make the test fail.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        settle();
        const QString next = list->rows().instrument(row + 1).symbol;
        QCOMPARE(m.members(), (QStringList{symbol, next}));
        QCOMPARE(bar->value(), scrolled);
        // Space again takes it out.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        settle();
        QCOMPARE(m.members(), QStringList{symbol});

        // A renamed instrument keeps the place too.
        QList<Instrument> instruments = m.fixture.store.instruments();
        // The first row is far above the visible part. Renaming it must update its text without
        // resetting the list: the scroll value stays, and the current row stays where Down left
        // it, at row + 1.
        instruments.first().name = QStringLiteral("改名");
        m.fixture.store.setInstruments(instruments);
        settle();
        QCOMPARE(bar->value(), scrolled);
        QCOMPARE(list->currentIndex().row(), row + 1);
        QCOMPARE(list->rows().instrument(0).name, QStringLiteral("改名"));
    }

    void aKeystrokeFilters_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("shown");
        // Each row gives the text typed and the names that must be left, in list order.
        QTest::newRow("name") << QStringLiteral("品种1234") << QStringList{"品种1234"};
        // Ten codes begin with sz00199, from sz001990 to sz001999. A code such as sz000199 does
        // not contain it and must stay out.
        QTest::newRow("code") << QStringLiteral("sz00199")
                              << QStringList{"品种1990", "品种1991", "品种1992", "品种1993", "品种1994",
                                             "品种1995", "品种1996", "品种1997", "品种1998", "品种1999"};
        // The initials of 品种, a blank and a number: both parts have to match, which leaves one
        // row.
        QTest::newRow("initials") << QStringLiteral("pz 1777") << QStringList{"品种1777"};
        QTest::newRow("none") << QStringLiteral("品种x") << QStringList{};
    }

    // Among 2,000 favourites, the last keystroke of a search leaves the matching rows.
    void aKeystrokeFilters()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, shown);
        ManyFavorites m(2000);
        QLineEdit *input = m.view->searchField()->input();
        // All but the last character is set in one go, so the key press that follows works on a
        // list that is already filtered.
        input->setText(typed.chopped(1));
        // The key is sent as a Latin-1 character, so each typed text in the table has to end in a
        // digit or a plain letter.
        QTest::keyClick(input, typed.back().toLatin1());
        settle();
        QCOMPARE(shownNames(*m.view), shown);
        QCOMPARE(m.view->noMatchLine()->isVisibleTo(m.view.get()), shown.isEmpty());

        // A renamed instrument is found by its new name.
        QList<Instrument> instruments = m.fixture.store.instruments();
        // Renamed while the old search is still set. Finding it by 新名字 shows that the search text
        // kept for an instrument follows its name.
        instruments[1234].name = QStringLiteral("新名字");
        m.fixture.store.setInstruments(instruments);
        input->setText(QStringLiteral("新名字"));
        settle();
        QCOMPARE(shownNames(*m.view), QStringList{"新名字"});
    }

    // The keystroke that brings every one of 2,000 favourites back costs little: no row is made
    // for them, and no name is resolved or transliterated again.
    void aKeystrokeThatShowsEveryFavoriteIsQuick()
    {
        ManyFavorites m(2000);
        QVERIFY(QTest::qWaitForWindowExposed(m.view.get()));
        QLineEdit *input = m.view->searchField()->input();
        // Matches nothing, so the list starts empty and the full set of rows has to come back
        // within the measured time.
        input->setText(QStringLiteral("1x"));
        settle();
        QVERIFY(shownNames(*m.view).isEmpty());
        // Process time, not wall time: a loaded machine does not make it longer.
        const std::clock_t start = std::clock();
        // Two presses take "1x" to "1" and then to nothing, so both a partial filter and the full
        // list are paid for.
        QTest::keyClick(input, Qt::Key_Backspace);
        QTest::keyClick(input, Qt::Key_Backspace);
        // Inside the measurement, so work put off to posted events is counted too.
        settle();
        const double seconds = double(std::clock() - start) / CLOCKS_PER_SEC;
        QCOMPARE(shownNames(*m.view).size(), 2000);
        QVERIFY2(seconds < 1.0, qPrintable(QString::number(seconds)));
    }

    // 2,000 favourites make no widget per row: the rows are painted as they come into view.
    void rowsAreMadeOnlyForWhatIsInView()
    {
        ManyFavorites m(2000);
        QVERIFY(QTest::qWaitForWindowExposed(m.view.get()));
        settle();
        // The limit of 200 is far below the 2,000 rows, so even one widget for every ten rows
        // would break it.
        const qsizetype few = m.view->findChildren<QWidget *>().size();
        QVERIFY2(few < 200, qPrintable(QString::number(few)));
        clickName(*m.view, 0);
        // 品 begins each favourite's name, so the list stays full while it is filtered again. The
        // count of widgets must be exactly what it was before the tick and the search.
        m.view->searchField()->input()->setText(QStringLiteral("品"));
        settle();
        QCOMPARE(m.view->findChildren<QWidget *>().size(), few);
    }

    // Restoring the minimised window is no new showing: an unconfirmed rename stays.
    void restoringKeepsAnUnconfirmedRename()
    {
        Manager m;
        QVERIFY(QTest::qWaitForWindowExposed(m.view.get()));
        // Typed but not confirmed, so the store still has A组. A view that refilled the field at
        // each show would bring the old name back.
        m.view->renameField()->setText(QStringLiteral("草稿"));
        m.view->showMinimized();
        settle();
        m.view->showNormal();
        settle();
        QCOMPARE(m.view->renameField()->text(), QStringLiteral("草稿"));
    }

    // A long group name is cut in the 190-wide column; its count stays in view beside it.
    void aLongGroupNameIsCut()
    {
        Manager m;
        const QString name = QStringLiteral("一个很长很长很长很长很长的分组名称 Long Group Name");
        m.fixture.store.createGroup(name);
        // The group was made in the store, behind the view's back; its row appears once the posted
        // events have run, at the end of the list.
        settle();
        TerminalButton *row = m.view->groupRows().last();
        // The new row is shown and laid out.
        QTRY_VERIFY(row->isVisible());
        QCoreApplication::processEvents();
        const QList<QLabel *> labels = row->findChildren<QLabel *>();
        // Name first, size second, in child order; the checks below rely on it.
        QCOMPARE(labels.size(), 2);
        // The label keeps the whole name as its text, so the cut is a matter of size and painting
        // only.
        QCOMPARE(labels[0]->text(), name);
        QCOMPARE(labels[1]->text(), QStringLiteral("0"));
        // Mapped into the window's coordinates, where the column of groups ends at 190.
        const QRect count(labels[1]->mapTo(m.view.get(), QPoint()), labels[1]->size());
        QVERIFY2(count.right() < 190, qPrintable(QString::number(count.right())));
        // The name must end before the count begins, so the two never overlap however long the
        // name is.
        QVERIFY(labels[0]->geometry().right() < labels[1]->geometry().left());
        QVERIFY(labels[1]->isVisibleTo(m.view.get()));
        // The whole name shows where the pointer rests on the cut one.
        const QPoint onName = labels[0]->mapTo(m.view.get(), labels[0]->rect().center());
        QCOMPARE(hoverToolTip(*m.view, onName), literalToolTip(name));
    }

    void aRefusedNameShowsTheErrorUntilASuccessOrAnotherGroup()
    {
        Manager m;
        QLineEdit *create = m.view->createField();
        // The button follows the text: off for an empty field and for blanks alone, on for
        // anything else, even a name the store will refuse.
        QVERIFY(!m.view->createButton()->isEnabled());
        QTest::keyClicks(create, QStringLiteral("  "));
        QVERIFY(!m.view->createButton()->isEnabled());
        // Return still tries.
        QTest::keyClick(create, Qt::Key_Return);
        QCOMPARE(m.view->errorLine()->text(), QStringLiteral("请输入不重复的分组名称"));
        QVERIFY(!m.view->errorLine()->isHidden());
        create->clear();
        // Differs from A组 only in case, and that counts as a duplicate. The button cannot know
        // this, so the refusal comes from the click.
        create->setText(QStringLiteral("a组"));
        QVERIFY(m.view->createButton()->isEnabled());
        m.view->createButton()->click();
        // A refused name stays in the field so the user can correct it, and no group is added.
        QCOMPARE(create->text(), QStringLiteral("a组"));
        QVERIFY(!m.view->errorLine()->isHidden());
        QCOMPARE(m.fixture.store.groups().size(), 2);

        // Another group edited: no error, its name, no search.
        m.view->searchField()->input()->setText(QStringLiteral("茅台"));
        // A search and an unconfirmed name are left behind on purpose: moving to B组 must drop
        // both, along with the error.
        m.view->renameField()->setText(QStringLiteral("草稿"));
        m.view->groupRows()[1]->click();
        settle();
        QCOMPARE(m.fixture.store.editingGroupID(), m.b);
        QVERIFY(m.view->errorLine()->isHidden());
        QCOMPARE(m.view->renameField()->text(), QStringLiteral("B组"));
        QVERIFY(m.view->searchField()->text().isEmpty());
        // B组 has no members, so there is nothing to monitor.
        QVERIFY(!m.view->monitorButton()->isEnabled());

        create->clear();
        create->setText(QStringLiteral("白酒"));
        // A success empties the create field and puts the new group into editing at once, as the
        // rename field shows.
        QTest::keyClick(create, Qt::Key_Return);
        settle();
        QCOMPARE(rowTexts(*m.view), (QStringList{"A组 2", "B组 0", "白酒 0"}));
        QCOMPARE(m.view->renameField()->text(), QStringLiteral("白酒"));
        QVERIFY(create->text().isEmpty());
    }

    void deletingAsksFirst()
    {
        Manager m;
        // The click returns while the alert is still open, so the test can go on and answer it
        // through deleteAlert().
        m.view->deleteButton()->click();
        QMessageBox *alert = m.view->deleteAlert();
        QVERIFY(alert);
        QCOMPARE(alert->text(), QStringLiteral("删除分组“A组”？"));
        QCOMPARE(alert->informativeText(), QStringLiteral("组内品种仍保留在全部自选中。"));
        QVERIFY(QTest::qWaitForWindowExposed(alert));
        // Escape and the cancel button are both tried, and each must leave the two groups alone.
        QTest::keyClick(alert, Qt::Key_Escape);
        settle();
        // settle() has let the closed alert go, so the view no longer reports one.
        QVERIFY(!m.view->deleteAlert());
        QCOMPARE(m.fixture.store.groups().size(), 2);

        m.view->deleteButton()->click();
        alertButton(m.view->deleteAlert(), QStringLiteral("取消（Esc）"))->click();
        settle();
        QCOMPARE(m.fixture.store.groups().size(), 2);

        m.view->deleteButton()->click();
        // Deleting the edited group moves editing to the one that is left, while its members
        // remain favourites.
        alertButton(m.view->deleteAlert(), QStringLiteral("删除分组"))->click();
        settle();
        QCOMPARE(rowTexts(*m.view), QStringList{"B组 0"});
        QCOMPARE(m.view->renameField()->text(), QStringLiteral("B组"));
        QVERIFY(m.fixture.store.favorites().contains("sh600519"));

        // With the last group gone there is nothing to edit, so the pane is hidden and the
        // placeholder takes its place.
        m.view->deleteButton()->click();
        alertButton(m.view->deleteAlert(), QStringLiteral("删除分组"))->click();
        settle();
        QVERIFY(m.view->groupRows().isEmpty());
        QVERIFY(m.view->editPane()->isHidden());
        QVERIFY(!m.view->placeholder()->isHidden());
        QCOMPARE(m.view->placeholder()->text(), QStringLiteral("新建分组，再选择要一起观看的自选品种"));
    }

    // While the alert asks about A, the sidebar has the manager edit B: confirming deletes A,
    // the group the user read, and B stays.
    void theAlertDeletesTheGroupItNames()
    {
        Manager m;
        m.view->deleteButton()->click();
        QMessageBox *alert = m.view->deleteAlert();
        QVERIFY(QTest::qWaitForWindowExposed(alert));
        // Changed through the store because the open alert stands in front of the manager. The
        // view follows to B组, but the alert must keep both its text and the group it was opened
        // for.
        m.fixture.store.setEditingGroupID(m.b);
        settle();
        QCOMPARE(m.view->renameField()->text(), QStringLiteral("B组"));
        QCOMPARE(alert->text(), QStringLiteral("删除分组“A组”？"));
        alertButton(alert, QStringLiteral("删除分组"))->click();
        settle();
        QCOMPARE(rowTexts(*m.view), QStringList{"B组 0"});
        // Checked by id as well as by name, to be sure the survivor is the group created as B组.
        QCOMPARE(m.fixture.store.groups().first().id, m.b);
        QVERIFY(m.fixture.store.favorites().contains("sh600519"));
    }

    void theMonitorOpensOnTheGroupByButtonOrKeys()
    {
        Manager m;
        QVERIFY(m.active());
        // B组 is empty, so the shortcut must do nothing, just as its button is disabled. No
        // settle() stands between the change and the key: the view has to follow the store at
        // once.
        m.fixture.store.setEditingGroupID(m.b);
        QTest::keyClick(m.view.get(), Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(m.opened.isEmpty());
        m.fixture.store.setEditingGroupID(m.a);
        QTest::keyClick(m.view.get(), Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
        // The group to monitor is set in the store, while the callback only receives the id
        // "monitor".
        QCOMPARE(m.fixture.store.monitorGroupID(), m.a);
        QCOMPARE(m.opened, QStringList{"monitor"});
        m.view->monitorButton()->click();
        // The button takes the same path as the keys and adds a second request.
        QCOMPARE(m.opened, (QStringList{"monitor", "monitor"}));
    }
};

// Supplies main() with a QApplication and runs each private slot as a test. The moc file below is
// needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestGroupManagerView)
#include "tst_groupmanagerview.moc"
