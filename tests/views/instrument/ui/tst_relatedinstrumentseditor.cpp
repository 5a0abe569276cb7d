/*
 * Drives the related-instruments editor as a user would and checks what its two lists, its buttons
 * and the stores hold afterwards. Tests build a Sheet, which seeds a catalog from groups(), adds a
 * market store and a main-contract store, and opens the editor on moutai as the source instrument.
 * Input goes in as simulated keys, clicks or direct store calls, and the outcome is read from the
 * editor's results, from the widgets in its lists, or from the market store. Rows are replaced as
 * the stores change, so the lookup helpers call settle() before they search the widget tree.
 */
#include "../../../stores/catalog/CatalogStoreFixture.h"
#include "../../../stores/market/MarketStoreFixture.h"
#include "stores/catalog/CatalogStore.h"
#include "stores/contracts/MainContractsStore.h"
#include "views/instrument/RelatedSearch.h"
#include "views/instrument/ui/MainContractBadge.h"
#include "views/instrument/ui/RelatedInstrumentsEditor.h"
#include "views/theme/ui/ShrinkingLabel.h"
#include "views/theme/ui/TerminalButton.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTextDocument>

using namespace CatalogTesting;

namespace {

// The symbol has to lie inside the range groups() generates, sh600500 to sh600619, so that the
// source is itself a catalog row which the editor must leave out.
const Instrument moutai{QStringLiteral("sh600519"), QStringLiteral("贵州茅台")};
const Instrument pingan{QStringLiteral("sz000001"), QStringLiteral("平安银行")};

// 120 Shanghai stocks with Kweichow Moutai among them, one futures product (its continuous
// and its delivery contract) and one overseas future.
CatalogGroups groups()
{
    QList<CatalogEntry> stocks;
    // With i from 0 to 119 the symbols run from sh600500 to sh600619, and i = 19 gives sh600519,
    // which takes the real name. 120 rows are needed because the tests expect a cut at 80; with
    // fewer than 81 here the cut would hardly be reached.
    for (int i = 0; i < 120; ++i) {
        const QString symbol = QStringLiteral("sh%1").arg(600500 + i);
        stocks.append(symbol == moutai.symbol ? entry(symbol, moutai.name) : entry(symbol, QStringLiteral("沪股%1").arg(i)));
    }
    return {{QStringLiteral("sh_a"), stocks},
            {QStringLiteral("sz_a"), {entry(pingan.symbol, pingan.name, QStringLiteral("深市 A 股"))}},
            {QStringLiteral("RB_qh"),
             {entry(QStringLiteral("nf_RB0"), QStringLiteral("螺纹钢连续"), QStringLiteral("上期所"), QStringLiteral("主力连续")),
              entry(QStringLiteral("nf_RB2510"), QStringLiteral("螺纹钢2510"), QStringLiteral("上期所"), QStringLiteral("期货合约"))}},
            {QStringLiteral("hf_energy"),
             {entry(QStringLiteral("hf_CL"), QStringLiteral("纽约原油"), QStringLiteral("海外期货"), QStringLiteral("能源"))}}};
}

// New rows show and replaced rows go.
void settle()
{
    // Two calls are needed: a plain sendPostedEvents() does not deliver deferred deletes posted at
    // the current loop level, so they are asked for by type. Without the second call
    // findChildren() would still find rows already replaced.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The visible rows' buttons of a list, by accessibility label.
QList<TerminalButton *> rowButtons(QWidget *list)
{
    // Settling first keeps buttons of replaced rows out of the count, which tests compare with
    // exact numbers.
    settle();
    return list->findChildren<TerminalButton *>();
}

// Matches on the end of the accessible name because its start changes with the row's state. "添加关联
// 平安银行 SZ000001" is found by "SZ000001", and would still be found once the prefix reads "已关联". The
// first match wins, and null means no such row, so callers verify the pointer before using it.
TerminalButton *resultButton(QWidget *list, const QString &name)
{
    for (TerminalButton *button : rowButtons(list))
        if (button->accessibleName().endsWith(name))
            return button;
    // Reached when no button matches, also for an empty list.
    return nullptr;
}

// Collects label texts in findChildren() order. Visibility is asked relative to the list, so a
// label hidden inside it is skipped even though it still exists, while the state of the window
// around the list does not matter.
QStringList labelTexts(QWidget *list)
{
    settle();
    QStringList texts;
    for (QLabel *label : list->findChildren<QLabel *>())
        if (label->isVisibleTo(list))
            texts.append(label->text());
    return texts;
}

// One complete scenario per test: stores, catalog and editor are built fresh, so links and
// searches do not leak between tests. The editor exists after construction but is not shown until
// open(), which leaves room to prepare the stores first.
struct Sheet
{
    // With `remote`, the catalog refreshes through the fixture's manual remote.
    explicit Sheet(bool remote = false)
    {
        // The options must be complete before make() takes them by move. The bundled snapshot
        // supplies the rows, so tests without a remote have a full catalog to search.
        CatalogStoreOptions options = catalogFixture.options();
        options.bundled = snapshot(catalogFixture.now, groups());
        if (remote)
            options.remoteLoader = catalogFixture.remote.function();
        catalog = catalogFixture.make(std::move(options));
        editor = std::make_unique<RelatedInstrumentsEditor>(market.store, *catalog, mainContracts, moutai);
    }

    // The wait for exposure comes before anything that depends on a real window, such as focus or
    // positions. A failing QVERIFY here marks the test as failed but by default only returns from
    // open(), so the caller carries on.
    void open()
    {
        editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
        spin();
    }

    // Reads the editor's result list rather than its widgets, keeping the order, so tests can
    // compare both content and ranking.
    QStringList resultSymbols() const
    {
        QStringList symbols;
        for (const CatalogEntry &row : editor->results())
            symbols.append(row.instrument.symbol);
        return symbols;
    }

    // The declaration order matters. mainContracts is initialised from market's preferences, and
    // members are destroyed in reverse, so the editor goes first, while the catalog and stores it
    // was given still exist.
    CatalogStoreFixture catalogFixture;
    MarketStoreFixture market;
    MainContractsStore mainContracts{*market.preferences};
    std::unique_ptr<CatalogStore> catalog;
    std::unique_ptr<RelatedInstrumentsEditor> editor;
};

} // namespace

// Qt Test runs each private slot as a test; a slot ending in _data fills the table for the slot of
// the same name, which then runs once per row.
class TestRelatedInstrumentsEditor : public QObject
{
    Q_OBJECT

private slots:
    void resultsLeaveTheSourceOutBeforeTheCut_data()
    {
        QTest::addColumn<QString>("query");
        QTest::newRow("empty query") << QString();
        // "sh6005" fits the hundred symbols sh600500 to sh600599, the source among them, so 99
        // candidates remain and the cut at 80 still applies.
        QTest::newRow("query matching the source") << QStringLiteral("sh6005");
    }

    void resultsLeaveTheSourceOutBeforeTheCut()
    {
        QFETCH(QString, query);
        Sheet s;
        s.open();
        s.editor->searchField()->setText(query);
        QStringList expected;
        // The expected list drops the source first and counts to 80 afterwards. Cutting first
        // would leave only 79 rows whenever the source stood among the first 80.
        for (const CatalogEntry &row : s.catalog->results(query, QStringLiteral("全部市场"), QStringLiteral("全部类型"),
                                                          false, {}))
            if (row.instrument.symbol != moutai.symbol && expected.size() < 80)
                expected.append(row.instrument.symbol);
        QCOMPARE(expected.size(), 80);
        QCOMPARE(s.resultSymbols(), expected);
        // One button per row, so the widget count proves that the drawn list is cut as well as the
        // data.
        QCOMPARE(rowButtons(s.editor->resultList()).size(), 80);
    }

    void startFocusesTheSearchAndSaysWhenNothingMatches()
    {
        Sheet s;
        s.open();
        QCOMPARE(s.editor->results().size(), 80);
        QVERIFY(s.editor->searchField()->hasFocus());
        QCOMPARE(s.editor->windowTitle(), QStringLiteral("关联标的 · Orvel Market"));
        // Typed as keys, not set as text, so the query takes the same path as real input.
        QTest::keyClicks(s.editor->searchField(), QStringLiteral("no such thing"));
        QCOMPARE(labelTexts(s.editor->resultList()), QStringList{QStringLiteral("未找到匹配标的")});
    }

    void returnAddsTheFirstUnlinkedResult()
    {
        Sheet s;
        s.open();
        // The query fits sh600500 to sh600509, which leaves the source out and gives enough rows
        // to have one linked, one to add and one left over.
        QTest::keyClicks(s.editor->searchField(), QStringLiteral("sh60050"));
        const QStringList shown = s.resultSymbols();
        QVERIFY(shown.size() >= 3);
        // Linking the first result directly in the store forces Return to pass over it and take
        // the second. The editor is already open, so it must also notice a change it did not make
        // itself.
        s.market.store.addRelated(s.editor->results()[0].instrument, moutai);

        QTest::keyClick(s.editor->searchField(), Qt::Key_Return);
        QCOMPARE(s.market.store.related(moutai),
                 (QList<Instrument>{s.editor->results()[0].instrument, s.editor->results()[1].instrument}));
        // Query, focus and rows stay as they were, so another Return could go on to the next
        // unlinked result.
        QCOMPARE(s.editor->searchField()->text(), QStringLiteral("sh60050"));
        QVERIFY(s.editor->searchField()->hasFocus());
        QCOMPARE(s.resultSymbols(), shown);
        const Instrument added = s.editor->results()[1].instrument;
        // A linked instrument stays in the results; its row is looked up afresh and must now be
        // disabled and carry the "已关联" prefix.
        TerminalButton *row = resultButton(s.editor->resultList(), added.code());
        QVERIFY(row);
        QCOMPARE(row->accessibleName(), QStringLiteral("已关联 ") + added.name + u' ' + added.code());
        QVERIFY(!row->isEnabled());
        QCOMPARE(s.editor->linkedTitle()->text(), QStringLiteral("已关联 · 2"));
    }

    void returnWithNothingToAddChangesNothing_data()
    {
        QTest::addColumn<QString>("query");
        // This symbol finds only pingan, which the test body links beforehand, so there is a
        // result but none left to add.
        QTest::newRow("all linked") << QStringLiteral("sz000001");
        QTest::newRow("no results") << QStringLiteral("no such thing");
    }

    void returnWithNothingToAddChangesNothing()
    {
        QFETCH(QString, query);
        Sheet s;
        s.open();
        s.market.store.addRelated(pingan, moutai);
        s.editor->searchField()->setText(query);
        // Cleared after the preparing addRelated(), so any write recorded from here on can only
        // come from Return or what follows it.
        s.market.writes.clear();
        QTest::keyClick(s.editor->searchField(), Qt::Key_Return);
        QCOMPARE(s.market.store.related(moutai), QList<Instrument>{pingan});
        QVERIFY(s.market.writes.isEmpty());
    }

    void clickingAddsAndRemovingTheLastLinkOffersItAgain()
    {
        Sheet s;
        s.open();
        s.editor->searchField()->setText(QStringLiteral("平安"));
        TerminalButton *add = resultButton(s.editor->resultList(), QStringLiteral("SZ000001"));
        QVERIFY(add);
        QCOMPARE(add->accessibleName(), QStringLiteral("添加关联 平安银行 SZ000001"));
        QTest::mouseClick(add, Qt::LeftButton);
        QCOMPARE(s.market.store.related(moutai), QList<Instrument>{pingan});
        QCOMPARE(s.editor->linkedTitle()->text(), QStringLiteral("已关联 · 1"));

        TerminalButton *remove = nullptr;
        // Picked by the exact accessible name, because buttons of the linked list may serve other
        // purposes than removal.
        for (TerminalButton *button : rowButtons(s.editor->linkedList()))
            if (button->accessibleName() == QStringLiteral("移除关联 SZ000001"))
                remove = button;
        QVERIFY(remove);
        // The tooltip is parsed as rich text and compared as plain text, so the check covers its
        // words and not its markup.
        QTextDocument tip;
        tip.setHtml(remove->toolTip());
        QCOMPARE(tip.toPlainText(), QStringLiteral("移除关联：平安银行"));
        QTest::mouseClick(remove, Qt::LeftButton);
        QVERIFY(s.market.store.related(moutai).isEmpty());
        QCOMPARE(s.editor->linkedTitle()->text(), QStringLiteral("已关联 · 0"));
        QVERIFY(labelTexts(s.editor->linkedList()).contains(QStringLiteral("暂无关联标的")));
        // Looked up again because the click changed the links and the earlier row may have been
        // deleted by settle(); the old pointer must not be used.
        add = resultButton(s.editor->resultList(), QStringLiteral("SZ000001"));
        QVERIFY(add && add->isEnabled());
        QCOMPARE(add->accessibleName(), QStringLiteral("添加关联 平安银行 SZ000001"));
    }

    // A US stock without a Chinese name shows its English name: it is cut to one line, and no
    // link's remove button leaves the column.
    void aLongNameIsCutAndEveryRemoveButtonStaysInView()
    {
        Sheet s;
        const Instrument ibm{QStringLiteral("gb_ibm"), QStringLiteral("International Business Machines Corporation")};
        // Both links are made before the sheet opens, with the long name first, so a row stretched
        // by it would push its own button out and could widen the whole column.
        s.market.store.addRelated(ibm, moutai);
        s.market.store.addRelated(pingan, moutai);
        s.open();
        settle();
        // The list's parent clips what the user can see of it. A widget counts as in view only if
        // its whole rectangle, mapped into that parent, fits inside.
        QWidget *viewport = s.editor->linkedList()->parentWidget();
        const auto inView = [viewport](QWidget *widget) {
            return viewport->rect().contains(QRect(widget->mapTo(viewport, QPoint(0, 0)), widget->size()));
        };

        QStringList removable;
        for (TerminalButton *button : rowButtons(s.editor->linkedList())) {
            if (!button->accessibleName().startsWith(u"移除关联"))
                continue;
            QVERIFY2(inView(button), qPrintable(button->accessibleName()));
            // What the pointer finds at the button's centre is the button.
            QWidget *hit = s.editor->childAt(button->mapTo(s.editor.get(), button->rect().center()));
            // childAt() returns the deepest widget at the point, which may be a child of the
            // button, so a descendant is accepted too. Another widget lying on top would fail
            // here.
            QVERIFY(hit == button || button->isAncestorOf(hit));
            removable.append(button->accessibleName());
        }
        // Comparing the collected names also proves that the loop met both buttons, in the order
        // the links were made; an empty list would otherwise pass.
        QCOMPARE(removable, (QStringList{"移除关联 IBM", "移除关联 SZ000001"}));

        ShrinkingLabel *name = nullptr;
        // text() keeps the full name even when less is drawn, so the label can be found by it;
        // shownText() is the shortened form checked below.
        for (ShrinkingLabel *label : s.editor->linkedList()->findChildren<ShrinkingLabel *>())
            if (label->text() == ibm.name)
                name = label;
        QVERIFY(name);
        QVERIFY(inView(name));
        QVERIFY(name->shownText().endsWith(u'…'));
        // Guards against a label squeezed to little more than the ellipsis: at least the first six
        // letters must survive.
        QVERIFY(name->shownText().startsWith(QStringLiteral("Intern")));
    }

    void theMainContractIsMarkedInBothLists()
    {
        Sheet s;
        SharedMainContracts section;
        section.generatedAt = stamp(s.catalogFixture.now);
        // The key is the same group name that groups() uses for the two RB contracts, and the
        // match names the delivery contract, not the continuous one.
        section.groups.insert(QStringLiteral("RB_qh"),
                              {MainContractMatch{entry(QStringLiteral("nf_RB2510"), QStringLiteral("螺纹钢2510"),
                                                       QStringLiteral("上期所"), QStringLiteral("期货合约")),
                                                 QStringLiteral("2026-03-02"), 1000, 10}});
        s.mainContracts.applyShared(section);
        // The symbols double as names. "nf_RB2510" does not start with "RB", so the name label
        // cannot be mistaken for the code label by the prefix test below.
        for (const char *symbol : {"nf_RB2510", "nf_RB0", "hf_CL"})
            s.market.store.addRelated(Instrument{QString::fromLatin1(symbol), QString::fromLatin1(symbol)}, moutai);
        s.open();
        // Finds the continuous and the delivery contract together, so the result list has an
        // unmarked row beside the marked one.
        s.editor->searchField()->setText(QStringLiteral("螺纹"));

        const auto markedCodes = [](QWidget *list) {
            QStringList codes;
            settle();
            // A badge may be present but hidden, so only visible ones count as a mark. From the
            // badge the search goes to its parent and down to the labels there, which ties each
            // mark to a code.
            for (MainContractBadge *badge : list->findChildren<MainContractBadge *>()) {
                if (!badge->isVisibleTo(list))
                    continue;
                // The code sits on the label's second line, beside the name row.
                for (QLabel *label : badge->parentWidget()->findChildren<QLabel *>())
                    if (label->text().startsWith(u"RB"))
                        codes.append(label->text());
            }
            return codes;
        };
        QCOMPARE(markedCodes(s.editor->linkedList()), QStringList{QStringLiteral("RB2510")});
        QCOMPARE(markedCodes(s.editor->resultList()), QStringList{QStringLiteral("RB2510")});
    }

    // Rows published while the sheet is open fill its results; a failed refresh offers "重试",
    // inert while the catalog loads.
    void publishedRowsFillTheOpenSheetAndAFailureOffersRetry()
    {
        Sheet s(true);
        s.open();
        // The sheet's own first load ends with this refresh.
        auto first = capture(s.catalog->refresh());
        // The answers in this test are dated one, two and three days after the bundled snapshot,
        // so each is newer than what the catalog already has.
        s.catalogFixture.remote.answer(snapshot(s.catalogFixture.now.addDays(1), groups()));
        QVERIFY(awaited(first).value);
        // The query has no match in groups(). It stays in the field while a later refresh brings
        // the row, so the results must update without new input.
        s.editor->searchField()->setText(QStringLiteral("贝壳"));
        QVERIFY(s.editor->results().isEmpty());
        QVERIFY(!s.editor->failureRow()->isVisible());

        auto published = capture(s.catalog->refresh());
        // While a refresh runs, an empty result reads as loading, not as "未找到匹配标的", since the row
        // may still arrive.
        QVERIFY(labelTexts(s.editor->resultList()).contains(QStringLiteral("目录加载中…")));
        CatalogGroups withBeike = groups();
        withBeike.insert(QStringLiteral("hk_stock"),
                         {entry(QStringLiteral("rt_hk02423"), QStringLiteral("贝壳"), QStringLiteral("港股"))});
        s.catalogFixture.remote.answer(snapshot(s.catalogFixture.now.addDays(2), withBeike));
        QVERIFY(awaited(published).value);
        settle();
        QCOMPARE(s.resultSymbols(), QStringList{QStringLiteral("rt_hk02423")});
        QCOMPARE(rowButtons(s.editor->resultList()).size(), 1);

        auto failed = capture(s.catalog->refresh());
        s.catalogFixture.remote.fail(QStringLiteral("断开"));
        // The captured value is expected to be true after the failure as well, so the failure row
        // is what tells the outcomes apart.
        QVERIFY(awaited(failed).value);
        QVERIFY(s.editor->failureRow()->isVisible());
        QVERIFY(labelTexts(s.editor->failureRow()).contains(QStringLiteral("部分目录加载失败")));
        QVERIFY(s.editor->retryButton()->isEnabled());

        QTest::mouseClick(s.editor->retryButton(), Qt::LeftButton);
        // Lets the refresh started by the click reach the manual remote, which then waits for an
        // answer; until it comes, the retry button must be disabled.
        spin();
        QVERIFY(s.catalogFixture.remote.waiting());
        QVERIFY(!s.editor->retryButton()->isEnabled());
        s.catalogFixture.remote.answer(snapshot(s.catalogFixture.now.addDays(3), withBeike));
        // Checked directly after the answer without awaiting anything, as the button's refresh was
        // not captured. The row must vanish, the button must be usable again and the earlier
        // result must still be there.
        QVERIFY(!s.editor->failureRow()->isVisible());
        QVERIFY(s.editor->retryButton()->isEnabled());
        QCOMPARE(s.resultSymbols(), QStringList{QStringLiteral("rt_hk02423")});
    }

    void doneAndEscapeClose_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("完成") << false;
        QTest::newRow("Esc") << true;
    }

    void doneAndEscapeClose()
    {
        QFETCH(bool, escape);
        Sheet s;
        s.open();
        QCOMPARE(s.editor->size(), QSize(760, 520));
        // Escape is sent to the search field, where the focus is after opening, so the key has to
        // close the window from there as well.
        if (escape)
            QTest::keyClick(s.editor->searchField(), Qt::Key_Escape);
        else
            QTest::mouseClick(s.editor->doneButton(), Qt::LeftButton);
        QVERIFY(!s.editor->isVisible());
    }
};

// Starts a full QApplication, which widgets need. The moc include after it is required because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestRelatedInstrumentsEditor)
#include "tst_relatedinstrumentseditor.moc"
