/*
 * Covers quick search from the key press that opens it to the row it picks. The first tests are
 * tables over pure functions that decide whether a key opens the search, with which text, and
 * which keys the open sheet takes for itself. A further test decides what a mouse press does to
 * the sheet. The last tests run the search on a catalog of generated stocks and follow the
 * highlight as the query and the list change.
 */
#include "../../stores/catalog/CatalogStoreFixture.h"
#include "views/browse/QuickSearch.h"
#include "views/browse/QuickSearchInput.h"
#include "views/browse/SearchOutsideClick.h"

#include <QTest>

using namespace CatalogTesting;
using SheetKey = QuickSearchInput::SheetKey;

// Qt Test stores table cells as variants, so a type used as a column has to be declared to the
// meta-type system first.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(SheetKey)

namespace {

// `count` Shanghai stocks "sh600000"…, named "沪股0"….
CatalogGroups stocks(int count)
{
    QList<CatalogEntry> rows;
    for (int i = 0; i < count; ++i)
        rows.append(entry(QStringLiteral("sh%1").arg(600000 + i), QStringLiteral("沪股%1").arg(i)));
    // Everything goes into one group. A count of 3 gives sh600000 to sh600002.
    return {{QStringLiteral("sh_a"), rows}};
}

// A catalog filled and ready to search once constructed. The tests keep it alive longer than the
// search that refers to it.
struct Search
{
    explicit Search(int count)
    {
        CatalogStoreOptions options = fixture.options();
        options.bundled = snapshot(fixture.now, stocks(count));
        catalog = fixture.make(std::move(options));
        spin();
    }

    // The fixture is declared before the catalog because members are destroyed in reverse order:
    // the catalog made from it goes first.
    CatalogStoreFixture fixture;
    std::unique_ptr<CatalogStore> catalog;
};

} // namespace

class TestQuickSearch : public QObject
{
    Q_OBJECT

private slots:
    // An optional with a value is the text the search starts with; one without a value means the
    // key is not taken. Modifiers are kept as plain integers in the table and turned back into
    // flags in the test.
    void seeds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<std::optional<QString>>("seed");
        const int none = Qt::NoModifier;
        QTest::newRow("letter") << "a" << none << false << std::optional<QString>("a");
        QTest::newRow("Shift gives a capital") << "A" << int(Qt::ShiftModifier) << false << std::optional<QString>("A");
        // Digits from the number pad carry a modifier of their own, which must not block them as
        // Ctrl, Alt or Meta do.
        QTest::newRow("digit") << "6" << int(Qt::KeypadModifier) << false << std::optional<QString>("6");
        QTest::newRow("Chinese") << "中" << none << false << std::optional<QString>();
        QTest::newRow("punctuation") << "!" << int(Qt::ShiftModifier) << false << std::optional<QString>();
        QTest::newRow("space") << " " << none << false << std::optional<QString>();
        QTest::newRow("nothing typed") << "" << none << false << std::optional<QString>();
        QTest::newRow("Ctrl+A") << "a" << int(Qt::ControlModifier) << false << std::optional<QString>();
        QTest::newRow("Alt+A") << "a" << int(Qt::AltModifier) << false << std::optional<QString>();
        QTest::newRow("Meta+A") << "a" << int(Qt::MetaModifier) << false << std::optional<QString>();
        QTest::newRow("while editing") << "a" << none << true << std::optional<QString>();
    }

    void seeds()
    {
        QFETCH(QString, text);
        QFETCH(int, modifiers);
        QFETCH(bool, editing);
        QFETCH(std::optional<QString>, seed);
        QCOMPARE(QuickSearchInput::seed(text, Qt::KeyboardModifiers(modifiers), editing), seed);
    }

    void launches_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<std::optional<QString>>("opens");
        const int ctrl = Qt::ControlModifier;
        // Ctrl+J produces a line feed as its text, so the shortcut has to be recognised by key and
        // modifier. It opens the search with an empty text, which is not the same as not opening
        // it.
        QTest::newRow("Ctrl+J") << int(Qt::Key_J) << ctrl << "\n" << false << std::optional<QString>("");
        // The shortcut works even while a field is being edited, whereas a plain "j" then belongs
        // to the field.
        QTest::newRow("Ctrl+J while editing") << int(Qt::Key_J) << ctrl << "\n" << true << std::optional<QString>("");
        // An additional Shift or Alt makes it a different shortcut, so the match on Ctrl is exact.
        QTest::newRow("Ctrl+Shift+J") << int(Qt::Key_J) << int(ctrl | Qt::ShiftModifier) << "" << false
                                      << std::optional<QString>();
        QTest::newRow("Ctrl+Alt+J") << int(Qt::Key_J) << int(ctrl | Qt::AltModifier) << "" << false
                                    << std::optional<QString>();
        QTest::newRow("Ctrl+K") << int(Qt::Key_K) << ctrl << "" << false << std::optional<QString>();
        QTest::newRow("j") << int(Qt::Key_J) << int(Qt::NoModifier) << "j" << false << std::optional<QString>("j");
        QTest::newRow("j while editing") << int(Qt::Key_J) << int(Qt::NoModifier) << "j" << true
                                         << std::optional<QString>();
    }

    void launches()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        QFETCH(bool, editing);
        QFETCH(std::optional<QString>, opens);
        QCOMPARE(QuickSearchInput::launch(key, Qt::KeyboardModifiers(modifiers), text, editing), opens);
    }

    void sheetKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<SheetKey>("taken");
        QTest::newRow("Esc") << int(Qt::Key_Escape) << int(Qt::NoModifier) << SheetKey::close;
        // Some platforms, macOS among them, report arrow keys with the keypad modifier, so it must
        // not stop the arrow from being taken.
        QTest::newRow("Up") << int(Qt::Key_Up) << int(Qt::KeypadModifier) << SheetKey::up;
        QTest::newRow("Down") << int(Qt::Key_Down) << int(Qt::NoModifier) << SheetKey::down;
        // Shift is tolerated with an arrow, while Ctrl leaves the key to others.
        QTest::newRow("Shift+Down") << int(Qt::Key_Down) << int(Qt::ShiftModifier) << SheetKey::down;
        QTest::newRow("Ctrl+Down") << int(Qt::Key_Down) << int(Qt::ControlModifier) << SheetKey::none;
        QTest::newRow("Return goes to the field") << int(Qt::Key_Return) << int(Qt::NoModifier) << SheetKey::none;
        QTest::newRow("a letter goes to the field") << int(Qt::Key_A) << int(Qt::NoModifier) << SheetKey::none;
    }

    void sheetKeys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(SheetKey, taken);
        QCOMPARE(QuickSearchInput::sheetKey(key, Qt::KeyboardModifiers(modifiers)), taken);
    }

    void outsidePresses()
    {
        using SearchOutsideClick::Outcome;
        // The first or the third condition alone lets the press through. The second alone closes
        // the sheet, and so does a press for which none of the three holds.
        QCOMPARE(SearchOutsideClick::of(true, false, false), Outcome::pass);
        QCOMPARE(SearchOutsideClick::of(false, true, false), Outcome::close);
        QCOMPARE(SearchOutsideClick::of(false, false, true), Outcome::pass);
        QCOMPARE(SearchOutsideClick::of(false, false, false), Outcome::close);
    }

    void theHighlightStaysOnTheList()
    {
        Search s(3);
        // The built-in lists join the catalog: the names keep to these three.
        QuickSearch search(*s.catalog, QStringLiteral("沪股"));
        search.refresh({});
        QCOMPARE(search.results().size(), 3);
        // Moving up from the first row stays there: the highlight does not wrap round to the end.
        search.moveUp();
        QCOMPARE(search.selected(), 0);
        // Three steps on three rows go 0, 1, 2 and then stay at 2.
        search.moveDown();
        search.moveDown();
        search.moveDown();
        QCOMPARE(search.selected(), 2);
        QCOMPARE(search.chosen()->instrument.symbol, QStringLiteral("sh600002"));

        // A shorter list pulls the highlight onto its last row; a new query starts at the top.
        search.setQuery(QStringLiteral("sh600001"), {});
        QCOMPARE(search.selected(), 0);
        search.setQuery(QString(), {});
        search.moveDown();
        search.moveDown();
        // All three stocks match this query, so row 2 would still exist. The highlight being at 0
        // therefore shows a reset by the new query, not a fit to a shorter list.
        search.setQuery(QStringLiteral("sh60000"), {});
        QCOMPARE(search.selected(), 0);

        search.setQuery(QStringLiteral("zzzz9999"), {});
        // With no rows the highlight rests at 0 instead of leaving the range, so the chosen entry
        // has to be checked for being absent before use.
        search.moveDown();
        QCOMPARE(search.selected(), 0);
        QVERIFY(search.results().isEmpty());
        QCOMPARE(search.chosen(), std::nullopt);
    }

    void atMost80Rows()
    {
        Search s(120);
        QuickSearch search(*s.catalog, QStringLiteral("sh"));
        search.refresh({});
        QCOMPARE(search.results().size(), 80);
        // All 120 stocks match but the list is cut at 80, so a hundred steps end on the last row,
        // 79.
        for (int i = 0; i < 100; ++i)
            search.moveDown();
        QCOMPARE(search.selected(), 79);
        QCOMPARE(QuickSearch::emptyText(true), QStringLiteral("目录加载中…"));
        QCOMPARE(QuickSearch::emptyText(false), QStringLiteral("未找到匹配品种"));
    }
};

QTEST_MAIN(TestQuickSearch)
#include "tst_quicksearch.moc"
