/*
 * Drives an InstrumentFavoriteButton against an in-memory Favorites, so no market store is needed.
 * The button reads the set through favorites(), a click comes back through toggle(), and
 * favoritesChanged tells the button to redraw. Tests either fill the set before they build the
 * button or change it afterwards through set(), because writing to the set directly emits no
 * signal.
 */
#include "market/theme/Palette.h"
#include "views/instrument/Favorites.h"
#include "views/instrument/ui/InstrumentFavoriteButton.h"
#include "views/theme/TerminalPalette.h"
#include "views/theme/ui/TerminalControlLabel.h"

#include "Pixels.h"
#include "ShownToolTip.h"

#include <QApplication>
#include <QTest>

namespace {

// The store's favourites, recording every toggle.
class FakeFavorites : public Favorites
{
public:
    QSet<QString> symbols;
    QList<std::pair<Instrument, bool>> toggles;

    QSet<QString> favorites() const override { return symbols; }

    // Records the call before changing anything, then flips membership: remove() returns false
    // when the symbol was absent, and only then is it inserted.
    void toggle(const Instrument &instrument, bool keepingSelection) override
    {
        toggles.append({instrument, keepingSelection});
        if (!symbols.remove(instrument.symbol))
            symbols.insert(instrument.symbol);
        // Emitted after the set has changed, so a listener that calls favorites() at once reads
        // the new state.
        emit favoritesChanged();
    }

    void set(const QSet<QString> &favourites)
    {
        symbols = favourites;
        emit favoritesChanged();
    }
};

const Instrument moutai{QStringLiteral("sh600519"), QStringLiteral("贵州茅台")};

} // namespace

class TestInstrumentFavoriteButton : public QObject
{
    Q_OBJECT

private slots:
    // The palette applies to the whole application and is set before the first button exists,
    // since one test reads rendered pixels.
    void initTestCase() { QApplication::setPalette(terminalPalette()); }

    // The compact form loses only its title; tooltip and accessible name stay the same as in the
    // full form. The tooltip names the instrument, the accessible name gives its upper-cased
    // symbol.
    void showsWhetherTheInstrumentIsAFavourite_data()
    {
        QTest::addColumn<bool>("favourite");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<std::optional<QString>>("title");
        QTest::addColumn<QString>("toolTip");
        QTest::addColumn<QString>("accessibleName");
        QTest::newRow("favourite") << true << false << std::optional<QString>("已自选") << "移出自选：贵州茅台"
                                   << "移出自选 SH600519";
        QTest::newRow("not favourite") << false << false << std::optional<QString>("加入自选")
                                       << "加入自选：贵州茅台" << "加入自选 SH600519";
        QTest::newRow("compact favourite") << true << true << std::optional<QString>() << "移出自选：贵州茅台"
                                           << "移出自选 SH600519";
        QTest::newRow("compact") << false << true << std::optional<QString>() << "加入自选：贵州茅台"
                                 << "加入自选 SH600519";
    }

    void showsWhetherTheInstrumentIsAFavourite()
    {
        QFETCH(bool, favourite);
        QFETCH(bool, compact);
        QFETCH(std::optional<QString>, title);
        QFETCH(QString, toolTip);
        QFETCH(QString, accessibleName);
        FakeFavorites store;
        if (favourite)
            store.symbols.insert(moutai.symbol);
        InstrumentFavoriteButton button(store, moutai, compact);
        button.show();
        // A static_cast checks nothing at run time, so this relies on face() being a
        // TerminalControlLabel in both forms.
        const auto *label = static_cast<TerminalControlLabel *>(button.face());
        QCOMPARE(label->title(), title);
        QCOMPARE(label->icon(), std::optional(favourite ? Symbol::starFill : Symbol::star));
        QCOMPARE(label->active(), favourite);
        QCOMPARE(shownToolTip(button), toolTip);
        QCOMPARE(button.accessibleName(), accessibleName);
        if (compact)
            QCOMPARE(button.size(), QSize(28, 28));
        // In the compact form the sampled square is centred in the 28-pixel button (7 + 14 + 7).
        const QColor star = brightest(snapshot(button), QRect(7, 7, 14, 14));
        // Accent is far greener than blue; the idle white is not.
        QCOMPARE(star.green() - star.blue() > 80, favourite);
    }

    // The recorded list shows that one click makes exactly one call, with keepingSelection set to
    // true.
    void aClickTogglesOnceKeepingTheSelection()
    {
        FakeFavorites store;
        InstrumentFavoriteButton button(store, moutai, false);
        button.show();
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(store.toggles.size(), 1);
        QCOMPARE(store.toggles.first().first, moutai);
        QCOMPARE(store.toggles.first().second, true);
    }

    void redrawsWhenTheFavouritesChange()
    {
        FakeFavorites store;
        InstrumentFavoriteButton button(store, moutai, false);
        button.show();
        const auto *label = static_cast<TerminalControlLabel *>(button.face());
        QCOMPARE(label->title(), std::optional<QString>("加入自选"));
        // The second symbol stays in the set through both changes, so the star has to follow its
        // own symbol and not just whether the set is empty.
        store.set({moutai.symbol, QStringLiteral("sz000001")});
        QCOMPARE(label->title(), std::optional<QString>("已自选"));
        QVERIFY(label->active());
        store.set({QStringLiteral("sz000001")});
        QCOMPARE(label->title(), std::optional<QString>("加入自选"));
        QCOMPARE(shownToolTip(button), QStringLiteral("加入自选：贵州茅台"));
    }

    // Qt tooltips can treat text that looks like HTML as rich text, so a tag or an ampersand in a
    // name has to come out as plain characters.
    void namesShowLiterally()
    {
        FakeFavorites store;
        const Instrument odd{QStringLiteral("gb_t"), QStringLiteral("<img src=x> AT&T")};
        InstrumentFavoriteButton button(store, odd, true);
        QCOMPARE(shownToolTip(button), QStringLiteral("加入自选：<img src=x> AT&T"));
    }
};

QTEST_MAIN(TestInstrumentFavoriteButton)
#include "tst_instrumentfavoritebutton.moc"
