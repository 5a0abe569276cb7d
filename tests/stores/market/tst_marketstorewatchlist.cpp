/*
 * Exercises the watch list: instruments, favourites and their order, named groups, and the
 * sidebar, monitor and editing pointers that refer to those groups. A typical test fills the
 * store, calls f.reset() to empty the logs, performs one action and compares the resulting state
 * with the logged writes and signals. The parts depend on each other, so one action often has to
 * update several: removing a favourite also takes it out of the groups, and deleting a group moves
 * the pointers away from it. Throughout, the empty group ID means all favourites. The ordering
 * functions in WatchlistOrder are also tested directly, without a store.
 */
#include "MarketStoreFixture.h"

#include "stores/market/WatchlistOrder.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

namespace {

// The sequence matters as well as the names: it is compared with f.writes position by position, so
// it has to match the order in which the store writes the keys.
const QStringList watchListKeys{"instruments", "favorites", "watchlistGroups", "favoriteOrder"};

} // namespace

class TestMarketStoreWatchlist : public QObject
{
    Q_OBJECT

private slots:
    // The three setters write nothing themselves, or their keys would appear in the log in
    // addition to the four from save().
    void saveWritesTheFourWatchListKeysTogether()
    {
        MarketStoreFixture f;
        f.store.setInstruments({{"sh600519", "贵州茅台"}, {"nf_AU0", "沪金主力"}});
        f.store.setGroups({{"G", "能源", {"nf_AU0"}}});
        f.store.setFavoriteOrder({"nf_AU0"});
        f.store.save();

        QCOMPARE(f.writes, watchListKeys);
        // Favourites were never set here, yet the key is written as an empty list. save() stores
        // the lists as they stand and does not derive one from another, so nf_AU0 is in the order
        // without being a favourite.
        QCOMPARE(f.preferences->texts("favorites"), QStringList());
        QCOMPARE(f.preferences->texts("favoriteOrder"), QStringList({"nf_AU0"}));
        const QJsonArray instruments = f.json("instruments").array();
        QCOMPARE(instruments.size(), 2);
        // QJsonObject::keys() returns the names sorted, so "name" comes first however the object
        // was built. The comparison also fails if a further field is stored.
        for (const QJsonValue &instrument : instruments)
            QCOMPARE(instrument.toObject().keys(), QStringList({"name", "symbol"}));
        QCOMPARE(Instrument::fromJson(instruments[0].toObject()), Instrument({"sh600519", "贵州茅台"}));
        QCOMPARE(WatchlistGroup::fromJson(f.json("watchlistGroups").array()), f.store.groups());
    }

    // The visible rows are reordered among themselves and put back into the positions they held
    // together, so hidden rows never shift. For "E before A" the visible A, C, E become E, A, C
    // and fill positions 0, 2 and 4, while B and D stay at 1 and 3.
    void orderMovesOnlyAmongVisibleRows_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("after");
        QTest::addColumn<QStringList>("expected");
        // Order [A, B, C, D, E] with visible {A, C, E}.
        QTest::newRow("E before A") << "E" << "A" << false << QStringList{"E", "B", "A", "D", "C"};
        QTest::newRow("A after C") << "A" << "C" << true << QStringList{"C", "B", "A", "D", "E"};
        QTest::newRow("A after E") << "A" << "E" << true << QStringList{"C", "B", "E", "D", "A"};
        // A move whose source or target is hidden, or whose source is its own target, returns the
        // order unchanged.
        QTest::newRow("hidden source") << "B" << "A" << false << QStringList{"A", "B", "C", "D", "E"};
        QTest::newRow("hidden target") << "A" << "D" << false << QStringList{"A", "B", "C", "D", "E"};
        QTest::newRow("onto itself") << "C" << "C" << true << QStringList{"A", "B", "C", "D", "E"};
    }

    void orderMovesOnlyAmongVisibleRows()
    {
        QFETCH(QString, source);
        QFETCH(QString, target);
        QFETCH(bool, after);
        QFETCH(QStringList, expected);
        QCOMPARE(WatchlistOrder::move({"A", "B", "C", "D", "E"}, source, target, {"A", "C", "E"}, after), expected);
    }

    // Stored symbols come first, as far as they are favourites, so X is dropped. The remaining
    // favourites follow in instrument order: A is added, C is left out because no instrument has
    // it, and Z is no favourite.
    void normalizeKeepsTheStoredOrderThenTheInstrumentList()
    {
        const QList<Instrument> instruments{{"A", "a"}, {"B", "b"}, {"Z", "z"}};
        QCOMPARE(WatchlistOrder::normalize({"B", "X"}, {"A", "B", "C"}, instruments), QStringList({"B", "A"}));
        // The repeated B is kept once, at its first position. With no instruments given, the
        // result comes from the stored order alone.
        QCOMPARE(WatchlistOrder::normalize({"B", "A", "B"}, {"A", "B"}, {}), QStringList({"B", "A"}));
    }

    void moveFavoriteReordersTheShownListAndAlwaysSaves()
    {
        MarketStoreFixture f;
        f.watch({"A", "B", "C"});
        f.store.setGroups({{"G", "g", {"C", "A"}}});
        f.reset();

        // B is not among the visible rows, so the order stays as it is, but the four keys are
        // written all the same.
        f.store.moveFavorite("B", "A", {"A", "C"}, false);
        QCOMPARE(f.store.favoriteOrder(), QStringList({"A", "B", "C"}));
        QCOMPARE(f.writes, watchListKeys);

        f.store.setSidebarGroupID("G");
        // With a group in the sidebar the same call reorders that group instead: C, A becomes A,
        // C. The order of all favourites must not follow.
        f.store.moveFavorite("A", "C", {"A", "C"}, false);
        QCOMPARE(f.store.groups().first().symbols, QStringList({"A", "C"}));
        QCOMPARE(f.store.favoriteOrder(), QStringList({"A", "B", "C"}));
    }

    // The replacement is the first remaining future, so nf_RB0 is chosen although sh600519 stands
    // before it. Without a future the first remaining favourite is taken, and without any
    // favourite the selection becomes empty. When the selection is kept, it stays on a symbol that
    // is no longer a favourite.
    void removingTheSelectedFavoriteSelectsThePreferredOne_data()
    {
        QTest::addColumn<QStringList>("favorites");
        QTest::addColumn<QString>("removed");
        QTest::addColumn<bool>("keepingSelection");
        QTest::addColumn<QString>("selected");
        const QStringList mixed{"sh600519", "nf_AU0", "nf_RB0"};
        QTest::newRow("first remaining future") << mixed << "nf_AU0" << false << "nf_RB0";
        QTest::newRow("no future left") << QStringList{"sh600519", "sz300750", "nf_AU0"} << "nf_AU0" << false
                                        << "sh600519";
        QTest::newRow("the last one") << QStringList{"nf_AU0"} << "nf_AU0" << false << "";
        QTest::newRow("keeping the selection") << mixed << "nf_AU0" << true << "nf_AU0";
    }

    void removingTheSelectedFavoriteSelectsThePreferredOne()
    {
        QFETCH(QStringList, favorites);
        QFETCH(QString, removed);
        QFETCH(bool, keepingSelection);
        QFETCH(QString, selected);
        MarketStoreFixture f;
        f.watch(favorites);
        // The symbol is in both groups and has to leave both. The "x" beside it is no favourite
        // either, but it stays, because only the removed symbol is taken out.
        f.store.setGroups({{"G1", "g1", {removed}}, {"G2", "g2", {"x", removed}}});
        f.store.setSelected(removed);
        f.reset();

        f.store.toggle(removed, keepingSelection);

        QCOMPARE(f.store.selected(), selected);
        QVERIFY(!f.store.favorites().contains(removed));
        QVERIFY(!f.store.favoriteOrder().contains(removed));
        QCOMPARE(f.store.groups()[0].symbols, QStringList());
        QCOMPARE(f.store.groups()[1].symbols, QStringList({"x"}));
        QCOMPARE(f.writes, watchListKeys);
        // One removal touches several lists and two groups, yet each affected signal must come
        // only once, so that listeners do not react to half-finished states several times.
        SignalCounts expected{{"favoritesChanged", 1},
                              {"favoriteOrderChanged", 1},
                              {"groupsChanged", 1},
                              {"monitorInstrumentsChanged", 1}};
        // Only a moved selection may raise the selection signals; with keepingSelection they must
        // be absent.
        if (!keepingSelection) {
            expected.insert("selectedChanged", 1);
            expected.insert("selectedInstrumentChanged", 1);
        }
        QCOMPARE(f.signalCounts(), expected);
    }

    // A symbol that is not yet a favourite is added at the end of the order. The first addition
    // finds an empty selection and fills it; the second must leave sh600519 selected.
    void addingSelectsOnlyWhenNothingIsSelected()
    {
        MarketStoreFixture f;
        f.store.setSelected("");
        f.store.toggle("sh600519");
        QCOMPARE(f.store.selected(), QString("sh600519"));
        f.store.toggle("nf_AU0");
        QCOMPARE(f.store.selected(), QString("sh600519"));
        QCOMPARE(f.store.favoriteOrder(), QStringList({"sh600519", "nf_AU0"}));
        QCOMPARE(f.preferences->texts("favoriteOrder"), f.store.favoriteOrder());
    }

    // hf_CL starts as a favourite without an entry in the instrument list. Toggling it with a full
    // Instrument removes the favourite but also records the instrument with its name, in the store
    // and in the preferences.
    void toggleMakesAnUnknownInstrumentKnownEvenOnRemoval()
    {
        MarketStoreFixture f;
        f.store.setFavorites({"hf_CL"});
        f.store.setFavoriteOrder({"hf_CL"});
        f.store.toggle(Instrument{"hf_CL", "纽约原油"});
        QVERIFY(f.store.favorites().isEmpty());
        QCOMPARE(f.store.instruments(), QList<Instrument>({{"hf_CL", "纽约原油"}}));
        QCOMPARE(Instrument::fromJson(f.json("instruments").array().first().toObject()).name, QString("纽约原油"));
    }

    // Names are compared after trimming blanks, tabs and newlines and without regard to case, so "
    // Energy\n" and "energy" both clash with "Energy". The label of all favourites is reserved,
    // and a name that is blank after trimming is refused.
    void groupNamesMustBeNewAndNotReserved_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("all favourites with blanks") << "  全部自选 ";
        QTest::newRow("blank") << " \n\t";
        QTest::newRow("taken in another case") << "energy";
        QTest::newRow("taken with blanks") << " Energy\n";
    }

    void groupNamesMustBeNewAndNotReserved()
    {
        QFETCH(QString, name);
        MarketStoreFixture f;
        f.store.setGroups({{"G", "Energy", {}}});
        f.reset();
        // A refused name gives nullopt instead of an ID, and neither log may show a trace of the
        // attempt.
        QCOMPARE(f.store.createGroup(name), std::nullopt);
        QVERIFY(!f.store.renameGroup("H", name));
        QCOMPARE(f.writes, QStringList());
        QCOMPARE(f.signalCounts(), SignalCounts());
    }

    // The name is stored trimmed, the new group becomes the one being edited, and createGroup()
    // saves by itself.
    void aNewGroupGetsAnUpperCaseUuidAndIsEdited()
    {
        MarketStoreFixture f;
        const auto id = f.store.createGroup("  能源 ");
        QVERIFY(id.has_value());
        // The ID has no braces and uses capitals only. QUuid::toString() by default gives braces
        // and lower-case digits, so its plain output would not match.
        static const QRegularExpression uuid("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$");
        QVERIFY2(uuid.match(*id).hasMatch(), qPrintable(*id));
        QCOMPARE(f.store.groups(), QList<WatchlistGroup>({{*id, "能源", {}}}));
        QCOMPARE(f.store.editingGroupID(), *id);
        QCOMPARE(f.writes, watchListKeys);
        QCOMPARE(f.store.groupName(*id), QString("能源"));
        // The empty ID and an ID that matches no group both get the label of all favourites.
        QCOMPARE(f.store.groupName(""), QString("全部自选"));
        QCOMPARE(f.store.groupName("unknown"), QString("全部自选"));
    }

    // The group's own name is left out of the clash check, so Energy can become ENERGY. "metals"
    // is refused because of group H, whatever its case. An ID without a group, including the empty
    // one, cannot be renamed.
    void renamingChecksOtherGroupsOnly()
    {
        MarketStoreFixture f;
        f.store.setGroups({{"G", "Energy", {}}, {"H", "Metals", {}}});
        QVERIFY(f.store.renameGroup("G", "ENERGY "));
        QCOMPARE(f.store.groupName("G"), QString("ENERGY"));
        QVERIFY(!f.store.renameGroup("G", "metals"));
        QVERIFY(!f.store.renameGroup("X", "Grains"));
        QVERIFY(!f.store.renameGroup("", "Grains"));
        QCOMPARE(f.store.groupName("G"), QString("ENERGY"));
    }

    // The IDs G and GX share their first letter on purpose of the check on preferences: those are
    // keyed "G:nf_RB0" and "GX:nf_AU0", and a match on "G" without the colon would delete both.
    void deletingAGroupResetsEveryPointerToIt()
    {
        MarketStoreFixture f;
        f.watch({"sh600519", "nf_AU0", "nf_RB0"});
        f.store.setGroups({{"G", "g", {"nf_RB0"}}, {"GX", "gx", {"nf_AU0"}}});
        // This choice is made while all favourites are shown. Deleting G later returns the sidebar
        // there, and sh600519 has to be selected again.
        f.store.select("sh600519");
        f.store.setSidebarGroupID("G");
        QCOMPARE(f.store.selected(), QString("nf_RB0"));
        f.store.setMonitorGroupID("G");
        f.store.setEditingGroupID("G");
        f.store.setMonitorPreference("G", "nf_RB0", Period::hour, false);
        f.store.setMonitorPreference("GX", "nf_AU0", Period::week, true);
        f.reset();

        f.store.deleteGroup("G");

        QCOMPARE(f.store.groups().size(), 1);
        QCOMPARE(f.store.sidebarGroupID(), QString());
        QCOMPARE(f.store.selected(), QString("sh600519"));
        QCOMPARE(f.store.monitorGroupID(), QString());
        // The editing pointer does not become empty like the other two but moves to a group that
        // is left. Only when GX is deleted too does it end up empty.
        QCOMPARE(f.store.editingGroupID(), QString("GX"));
        QCOMPARE(f.store.monitorPreferences().keys(), QStringList({"GX:nf_AU0"}));
        QCOMPARE(f.json("monitorPreferences").object().keys(), QStringList({"GX:nf_AU0"}));
        QCOMPARE(f.preferences->text("monitorGroupID"), QString());
        QCOMPARE(f.store.favoriteOrder(), QStringList({"sh600519", "nf_AU0", "nf_RB0"}));
        // The pointers and the preferences of the group are written before the lists, and the
        // comparison includes that order.
        QCOMPARE(f.writes, QStringList({"sidebarGroupID", "sidebarSelections", "monitorGroupID", "monitorPreferences"})
                               + watchListKeys);

        f.store.deleteGroup("GX");
        QCOMPARE(f.store.editingGroupID(), QString());
    }

    // Preferences of all favourites have keys that begin with a colon, such as ":nf_AU0". Deleting
    // the empty ID must stop before any cleanup, which would otherwise match those keys.
    void allFavoritesCannotBeDeleted()
    {
        MarketStoreFixture f;
        f.store.setMonitorPreference("", "nf_AU0", Period::week, false);
        f.reset();
        f.store.deleteGroup("");
        QCOMPARE(f.store.monitorPreferences().keys(), QStringList({":nf_AU0"}));
        QCOMPARE(f.writes, QStringList());
        QCOMPARE(f.signalCounts(), SignalCounts());
    }

    void membershipChangesOneGroupOnly()
    {
        MarketStoreFixture f;
        f.watch({"sh600519"});
        f.store.setGroups({{"G", "g", {"sh600519"}}, {"H", "h", {"sh600519"}}});
        f.reset();

        // An unknown group is refused before anything else happens: nf_CU0 becomes neither an
        // instrument nor a favourite, as the empty logs show.
        f.store.setMembership({"nf_CU0", "沪铜主力"}, "unknown", true);
        QCOMPARE(f.writes, QStringList());
        QCOMPARE(f.signalCounts(), SignalCounts());

        // Joining a group brings along what membership requires: the instrument becomes known,
        // turns into a favourite and goes to the end of the order, all within one call.
        f.store.setMembership({"nf_CU0", "沪铜主力"}, "H", true);
        QVERIFY(f.store.favorites().contains("nf_CU0"));
        QCOMPARE(f.store.favoriteOrder(), QStringList({"sh600519", "nf_CU0"}));
        QCOMPARE(f.store.groupSymbols("H"), QStringList({"sh600519", "nf_CU0"}));
        QCOMPARE(f.store.instruments().last(), Instrument({"nf_CU0", "沪铜主力"}));
        QCOMPARE(f.writes, watchListKeys);

        // Leaving a group is not the same as removing a favourite: sh600519 stays a favourite and
        // stays in H.
        f.store.setMembership({"sh600519", "x"}, "G", false);
        QCOMPARE(f.store.groupSymbols("G"), QStringList());
        QCOMPARE(f.store.groupSymbols("H"), QStringList({"sh600519", "nf_CU0"}));
        QVERIFY(f.store.favorites().contains("sh600519"));
    }

    // Each key is a durable write of a whole list: a tick writes only the lists it changed.
    void aTickWritesOnlyWhatItChanged_data()
    {
        QTest::addColumn<Instrument>("instrument");
        QTest::addColumn<bool>("included");
        QTest::addColumn<QStringList>("writes");
        QTest::addColumn<QStringList>("signalNames");
        const QStringList groupOnly{"watchlistGroups"};
        QTest::newRow("a favourite joins") << Instrument{"nf_AU0", "nf_AU0"} << true << groupOnly
                                           << QStringList{"groupsChanged", "monitorInstrumentsChanged"};
        QTest::newRow("a member leaves") << Instrument{"sh600519", "sh600519"} << false << groupOnly
                                         << QStringList{"groupsChanged", "monitorInstrumentsChanged"};
        // Ticking a member again, or unticking a symbol that is no member, changes no list, so
        // neither a write nor a signal may follow.
        QTest::newRow("a member ticked again") << Instrument{"sh600519", "sh600519"} << true << QStringList()
                                               << QStringList();
        QTest::newRow("no member unticked") << Instrument{"nf_AU0", "nf_AU0"} << false << QStringList()
                                            << QStringList();
        // The instrument is already in the list, so the instruments key and its signal are
        // missing. The other three lists do change.
        QTest::newRow("a known instrument, no favourite")
            << Instrument{"nf_RB0", "螺纹钢主力"} << true << QStringList{"favorites", "watchlistGroups", "favoriteOrder"}
            << QStringList{"favoritesChanged", "favoriteOrderChanged", "groupsChanged",
                           "monitorInstrumentsChanged"};
        // A longer instrument list also raises selectedInstrumentChanged, because the selected
        // symbol is looked up in it. selectedChanged is not expected, since the selection itself
        // stays.
        QTest::newRow("a new instrument") << Instrument{"nf_CU0", "沪铜主力"} << true << watchListKeys
                                          << QStringList{"instrumentsChanged", "selectedInstrumentChanged",
                                                         "favoritesChanged", "favoriteOrderChanged", "groupsChanged",
                                                         "monitorInstrumentsChanged"};
    }

    void aTickWritesOnlyWhatItChanged()
    {
        QFETCH(Instrument, instrument);
        QFETCH(bool, included);
        QFETCH(QStringList, writes);
        QFETCH(QStringList, signalNames);
        MarketStoreFixture f;
        f.watch({"sh600519", "nf_AU0"});
        // Adds nf_RB0 as an instrument only, which the row for a known instrument that is no
        // favourite needs.
        f.store.setInstruments(f.store.instruments() + QList<Instrument>{{"nf_RB0", "螺纹钢主力"}});
        f.store.setGroups({{"G", "g", {"sh600519"}}, {"H", "h", {"nf_AU0"}}});
        // Puts the complete state into the preferences first. A tick leaves unchanged keys alone,
        // so without this save the comparisons at the end would find those keys missing or out of
        // date.
        f.store.save();
        f.reset();

        f.store.setMembership(instrument, "G", included);
        QCOMPARE(f.writes, writes);
        SignalCounts expected;
        for (const QString &name : signalNames)
            expected.insert(name, 1);
        QCOMPARE(f.signalCounts(), expected);
        QCOMPARE(f.store.groupSymbols("G").contains(instrument.symbol), included);
        // What is stored is the store's whole watch list, written now or before.
        QCOMPARE(WatchlistGroup::fromJson(f.json("watchlistGroups").array()), f.store.groups());
        QCOMPARE(f.preferences->texts("favoriteOrder"), f.store.favoriteOrder());
        const QStringList favorites = f.preferences->texts("favorites").value_or(QStringList());
        // Compared as sets, because a QSet has no defined order and the stored list may come out
        // in any sequence.
        QCOMPARE(QSet<QString>(favorites.cbegin(), favorites.cend()), f.store.favorites());
        QList<Instrument> instruments;
        for (const QJsonValue &stored : f.json("instruments").array())
            instruments.append(Instrument::fromJson(stored.toObject()));
        QCOMPARE(instruments, f.store.instruments());
    }

    void theSidebarRemembersTheRowOfEachGroup()
    {
        MarketStoreFixture f;
        f.watch({"sh600519", "nf_AU0", "nf_RB0"});
        f.store.setGroups({{"G", "g", {"nf_AU0", "nf_RB0"}}, {"E", "empty", {}}});
        f.store.setSidebarGroupID("G");
        // G has no remembered row yet, so showing it selects its first symbol. The next line then
        // gives it a row to remember.
        QCOMPARE(f.store.selected(), QString("nf_AU0"));
        f.store.select("nf_RB0");
        f.store.setRelatedOrigin(Instrument{"sh600519", "贵州茅台"});
        f.reset();

        // E has no rows to choose from, so the old selection stays although it does not belong to
        // E. Changing the group also clears the related origin.
        f.store.setSidebarGroupID("E");
        QCOMPARE(f.store.selected(), QString("nf_RB0"));
        QCOMPARE(f.store.relatedOrigin(), std::nullopt);
        QCOMPARE(f.preferences->text("sidebarGroupID"), QString("E"));

        // Outside the group shown: selected, not remembered.
        f.store.select("sh600519");
        f.store.setSidebarGroupID("G");
        QCOMPARE(f.store.selected(), QString("nf_RB0"));
        f.store.setSidebarGroupID("");
        QCOMPARE(f.store.selected(), QString("sh600519"));
        // E has no entry: it holds no symbols, and sh600519, chosen while E was shown, lies
        // outside it.
        QCOMPARE(f.preferences->textDictionary("sidebarSelections"),
                 SettingsStore::TextDictionary({{"", "sh600519"}, {"G", "nf_RB0"}}));
        QCOMPARE(f.store.sidebarInstruments().size(), 3);
    }

    // The sidebar already shows all favourites at this point, and the assignment still writes and
    // signals once. The remembered rows are not written along with it.
    void theSidebarGroupIsStoredOnEveryAssignment()
    {
        MarketStoreFixture f;
        f.store.setSidebarGroupID("");
        QCOMPARE(f.writes, QStringList({"sidebarGroupID"}));
        QCOMPARE(f.signalCounts(), SignalCounts({{"sidebarGroupIDChanged", 1}}));
    }

    // Symbols that resolve to nothing are skipped, and the rest keep their order. gb_ndx is not on
    // the watched list but resolves through the benchmarks, which is where its name comes from. A
    // group that does not exist gives an empty list.
    void groupListsResolveTheirSymbols()
    {
        MarketStoreFixture f;
        f.watch({"sh600519", "nf_AU0"});
        f.store.setFavoriteOrder({"sh600519", "unknown", "gb_ndx", "nf_AU0"});
        f.store.setGroups({{"G", "g", {"nf_AU0", "unknown"}}});
        f.store.setMonitorGroupID("G");
        QCOMPARE(f.store.orderedFavorites(),
                 QList<Instrument>({{"sh600519", "sh600519"}, {"gb_ndx", "纳斯达克100"}, {"nf_AU0", "nf_AU0"}}));
        QCOMPARE(f.store.monitorInstruments(), QList<Instrument>({{"nf_AU0", "nf_AU0"}}));
        QCOMPARE(f.store.groupSymbols("missing"), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestMarketStoreWatchlist)
#include "tst_marketstorewatchlist.moc"
