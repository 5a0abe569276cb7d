/*
 * Tests the settings store on SQLite: typed values that survive a reopen, files that must be
 * refused without changing a byte, and writes that fail. Tests of plain behaviour use a store in
 * memory, the others a file in a temporary folder. To prepare foreign, damaged or older files, the
 * helpers write to the path directly or over a database connection of their own, and then the
 * store is opened on the result.
 */
#include "WithoutWriteAccess.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <limits>

using Value = SettingsStore::Value;
// Lets a Value travel through the data columns of Qt Test, which hold their entries by metatype.
Q_DECLARE_METATYPE(SettingsStore::Value)

namespace {

// Stands for the table in existing files, so the tests that use it check that files of this form
// are still recognised.
const QString ourTable = QStringLiteral(
    "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value BLOB NOT NULL)");

// A database as another program (or an older build of ours) would leave it: made by
// `statements` on a connection of its own, closed again.
void makeDatabase(const QString &path, const QStringList &statements)
{
    {
        // The inner block ends the life of db and its queries before removeDatabase, which must
        // not be called while a connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("maker"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        for (const QString &statement : statements)
            QVERIFY2(QSqlQuery(db).exec(statement), qPrintable(statement));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("maker"));
}

qint64 applicationId(const QString &path)
{
    // Stays -1 if the query gives no row, so a failed read cannot pass for a mark of 0, SQLite's
    // default.
    qint64 id = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("reader"));
        db.setDatabaseName(path);
        db.open();
        QSqlQuery query(db);
        if (query.exec(QStringLiteral("PRAGMA application_id")) && query.next())
            id = query.value(0).toLongLong();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("reader"));
    return id;
}

// An unreadable file gives empty bytes, so a caller comparing before and after must first make
// sure that there were some.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opening for writing alone empties an existing file first; the QFile closes itself at the end of
// the function.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The reason a refused open gives, or "opened".
QString openingOf(const QString &path)
{
    // The opened store is not kept, so it is closed again before the function returns. Exceptions
    // other than SettingsStoreError pass through.
    try {
        SettingsStore::open(path);
        return QStringLiteral("opened");
    } catch (const SettingsStoreError &error) {
        return error.reason();
    }
}

} // namespace

class TestSettingsStore : public QObject
{
    Q_OBJECT

private slots:
    void everyTypeSurvivesAReopen_data()
    {
        QTest::addColumn<Value>("value");
        QTest::newRow("flag true") << Value(true);
        QTest::newRow("flag false") << Value(false);
        // One past 2^53 in size, which a double cannot hold: a detour through one would give
        // -9007199254740992.
        QTest::newRow("integer") << Value(qint64(-9007199254740993));
        // The sum is slightly more than 0.3, so storing it as shortened text would change it.
        QTest::newRow("number") << Value(0.1 + 0.2);
        QTest::newRow("negative zero") << Value(-0.0);
        QTest::newRow("infinity") << Value(std::numeric_limits<double>::infinity());
        // Quotes and SQL inside the text must be stored as plain characters.
        QTest::newRow("text") << Value(QString("贵州茅台 \"'; DROP TABLE settings; --"));
        // Set but empty is different from never set: the value must come back as a text, not as
        // none.
        QTest::newRow("empty text") << Value(QString());
        // The empty text in the middle must keep its place, so the list still has three entries.
        QTest::newRow("texts") << Value(QStringList{"sh600519", "", "nf_AU0"});
        QTest::newRow("no texts") << Value(QStringList{});
        QTest::newRow("integers") << Value(QList<qint64>{30, 1000000, -1, 9007199254740993});
        QTest::newRow("no integers") << Value(QList<qint64>{});
        QTest::newRow("dictionary") << Value(SettingsStore::TextDictionary{{"", "sh600519"}, {"G1", "nf_RB0"}});
        // The length is given because the data starts with a zero byte. Ten bytes are two control
        // bytes, seven of JSON and the literal's closing zero.
        QTest::newRow("data") << Value(QByteArray("\x00\x01{\"a\":1}", 10));
        QTest::newRow("empty data") << Value(QByteArray());
    }

    void everyTypeSurvivesAReopen()
    {
        QFETCH(Value, value);
        QTemporaryDir dir;
        // The folder "nested" does not exist yet, so open has to create it.
        const QString path = dir.filePath("nested/settings.sqlite");
        // The store lives only until the end of this statement, so the next open must read the
        // value from the file. The key holds both kinds of quotes.
        QVERIFY(SettingsStore::open(path)->set("key'\"", value));
        const auto stored = SettingsStore::open(path)->value("key'\"");
        QVERIFY(stored.has_value());
        // The index tells which type the variant holds, so a value that returns as another type
        // fails here.
        QCOMPARE(stored->index(), value.index());
        if (std::holds_alternative<double>(value)) {
            // Bit for bit: the sign of zero survives too.
            QCOMPARE(std::signbit(std::get<double>(*stored)), std::signbit(std::get<double>(value)));
            QCOMPARE(std::get<double>(*stored), std::get<double>(value));
        } else {
            QVERIFY(*stored == value);
        }
    }

    void aKeyReadAsAnotherTypeGivesNone()
    {
        auto store = SettingsStore::inMemory();
        // The number 1 could pass for a flag or a floating-point number; the store must not
        // convert between them.
        store->set("monitorColumns", qint64(1));
        QCOMPARE(store->integer("monitorColumns"), std::optional<qint64>(1));
        QCOMPARE(store->flag("monitorColumns"), std::nullopt);
        QCOMPARE(store->number("monitorColumns"), std::nullopt);
        QCOMPARE(store->text("monitorColumns"), std::nullopt);

        store->set("menuBarVisible", true);
        QCOMPARE(store->integer("menuBarVisible"), std::nullopt);
        QCOMPARE(store->flag("menuBarVisible"), std::optional(true));

        store->set("favorites", QStringList{"sh600519"});
        QCOMPARE(store->data("favorites"), std::nullopt);
        QCOMPARE(store->textDictionary("favorites"), std::nullopt);
        QCOMPARE(store->texts("favorites"), std::optional(QStringList{"sh600519"}));

        // A new write replaces the type as well.
        store->set("favorites", QByteArray("[]"));
        QCOMPARE(store->texts("favorites"), std::nullopt);
        QCOMPARE(store->data("favorites"), std::optional(QByteArray("[]")));
    }

    void removeForgetsOnlyItsKey()
    {
        auto store = SettingsStore::inMemory();
        store->set("a", QString("1"));
        store->set("b", QString("2"));
        QVERIFY(store->remove("a"));
        // Removing a key that was never set counts as success.
        QVERIFY(store->remove("never there"));
        QVERIFY(!store->contains("a"));
        QCOMPARE(store->text("b"), std::optional<QString>("2"));
    }

    void theObserverHearsEveryWriteInOrder()
    {
        auto store = SettingsStore::inMemory();
        QStringList heard;
        store->setWriteObserver([&](const QString &key) { heard.append(key); });
        store->set("a", qint64(1));
        store->set("b", true);
        // Writing the value already stored is reported like any other write.
        store->set("a", qint64(1));
        store->remove("b");
        // contains and integer only read, so they add nothing to the list; its last "b" comes from
        // remove.
        QVERIFY(store->contains("a"));
        store->integer("a");
        QCOMPARE(heard, QStringList({"a", "b", "a", "b"}));
    }

    void separateStoresDoNotShareValues()
    {
        auto one = SettingsStore::inMemory();
        auto two = SettingsStore::inMemory();
        one->set("k", qint64(1));
        QVERIFY(!two->contains("k"));
    }

    void aFileThatIsNoStoreIsRefusedAndLeftAlone()
    {
        // The file is plain bytes with no SQLite header, long enough to be a full page of 4096.
        QTemporaryDir dir;
        const QString path = dir.filePath("settings.sqlite");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
        file.close();
        QVERIFY_THROWS_EXCEPTION(SettingsStoreError, SettingsStore::open(path));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray(4096, 'x'));
    }

    void filesThatAreNotOursAreRefusedByteForByte_data()
    {
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<QString>("reason");
        // The reason says that this is not a settings file of this program.
        const QString foreign = QStringLiteral("不是本程序的设置文件");
        QTest::newRow("another program's tables")
            << QStringList{"CREATE TABLE orders (id INTEGER PRIMARY KEY, item TEXT)", "INSERT INTO orders VALUES (1, 'a')"}
            << foreign;
        QTest::newRow("a settings table of other columns")
            << QStringList{"CREATE TABLE settings (name TEXT, value TEXT)", "INSERT INTO settings VALUES ('a', 'b')"}
            << foreign;
        QTest::newRow("our table beside another") << QStringList{ourTable, "CREATE TABLE extra (x)"} << foreign;
        QTest::newRow("our table under another mark") << QStringList{"PRAGMA application_id = 42", ourTable} << foreign;
        // Setting user_version makes SQLite write a file with a header but no tables. Unlike a
        // file of zero length, which becomes a new store, it must be refused.
        QTest::newRow("a database without tables") << QStringList{"PRAGMA user_version = 3"} << foreign;
    }

    void filesThatAreNotOursAreRefusedByteForByte()
    {
        QFETCH(QStringList, statements);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath("settings.sqlite");
        makeDatabase(path, statements);
        const QByteArray before = bytesOf(path);
        // Without this check two failed reads would compare equal below and prove nothing.
        QVERIFY(!before.isEmpty());
        QCOMPARE(openingOf(path), reason);
        QCOMPARE(bytesOf(path), before);
        // Nothing was left beside it either (a journal switched to WAL would be).
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"settings.sqlite"});
    }

    void damagedFilesAreRefusedByteForByte_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTemporaryDir dir;
        const QString path = dir.filePath("ours.sqlite");
        {
            // The block closes the store before its bytes are read. 200 values of 100 characters
            // need several pages, so the file goes on beyond the part overwritten below.
            auto store = SettingsStore::open(path);
            for (int i = 0; i < 200; ++i)
                store->set(QString::number(i), QString(100, u'x'));
        }
        // The test rows keep copies of the bytes, so the temporary folder may go when this
        // function ends.
        const QByteArray ours = bytesOf(path);
        QByteArray cut = ours;
        // The page after the file header, where the table of contents starts, overwritten.
        cut.replace(100, 3996, QByteArray(3996, '\xff'));
        // The first 100 bytes, SQLite's file header, are untouched: 100 + 3996 = 4096. The file
        // still looks like a database from its start, and the damage shows only on reading
        // further.
        QTest::newRow("a damaged store") << cut;
        QTest::newRow("text") << QByteArray("favorites = sh600519\n").repeated(300);
    }

    void damagedFilesAreRefusedByteForByte()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath("settings.sqlite");
        writeBytes(path, bytes);
        // Plain text gets the same reason as a broken store, that the file is damaged, and not the
        // one for files of other programs.
        QCOMPARE(openingOf(path), QStringLiteral("文件已损坏"));
        QCOMPARE(bytesOf(path), bytes);
    }

    void emptyFilesAndOurOlderFilesOpen()
    {
        QTemporaryDir dir;
        // An empty file becomes a store, marked as ours.
        const QString empty = dir.filePath("empty.sqlite");
        writeBytes(empty, {});
        QVERIFY(SettingsStore::open(empty)->set("a", true));
        QCOMPARE(SettingsStore::open(empty)->flag("a"), std::optional(true));
        QCOMPARE(applicationId(empty), qint64(0x4F4D5453));

        // A file made before the mark is known by its table and keeps its values.
        const QString older = dir.filePath("older.sqlite");
        // No application_id is set, so the file has SQLite's default of 0. Kind 3 has to go on
        // meaning text, since existing files carry that number. The cast matters because a BLOB
        // column would otherwise keep 'x' as text.
        makeDatabase(older, {"PRAGMA journal_mode=WAL", ourTable,
                             "INSERT INTO settings VALUES ('favorites', 3, CAST('x' AS BLOB))"});
        auto store = SettingsStore::open(older);
        QCOMPARE(store->text("favorites"), std::optional<QString>("x"));
        // An older file must be writable too, not just readable.
        QVERIFY(store->set("favorites", QString("y")));
    }

    void theProblemOfAnUnusablePathIsNamed()
    {
        QTemporaryDir dir;
        // A folder takes the name the file should have.
        QVERIFY(QDir(dir.path()).mkdir("settings.sqlite"));
        QCOMPARE(openingOf(dir.filePath("settings.sqlite")), QStringLiteral("是一个文件夹"));
        // The check above has shown that this open throws. Here what() is compared, which must be
        // the bare reason with nothing added.
        try {
            SettingsStore::open(dir.filePath("settings.sqlite"));
        } catch (const SettingsStoreError &error) {
            // No driver text behind a problem found before the driver was asked.
            QCOMPARE(QString::fromStdString(error.what()), QStringLiteral("是一个文件夹"));
        }
    }

    void aReadOnlyFileOpensAndItsWritesFailVisibly()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("settings.sqlite");
        // Creates the file while writing is still allowed; the store is closed at the end of the
        // statement.
        SettingsStore::open(path)->set("favorites", QStringList{"sh600519"});

        auto store = openWithoutWriteAccess(path);
        QCOMPARE(store->texts("favorites"), std::optional(QStringList{"sh600519"}));
        // Opening without write access is no failure in itself; one is noted only when a write is
        // tried.
        QCOMPARE(store->writeFailure(), std::nullopt);
        QSignalSpy changed(store.get(), &SettingsStore::writeFailureChanged);
        QVERIFY(!store->set("favorites", QStringList{}));
        QVERIFY(!store->remove("favorites"));
        QCOMPARE(store->writeFailure(), std::optional<QString>("没有写入权限"));
        // Both writes fail for the same reason, so the failure changes once, from none to that
        // text.
        QCOMPARE(changed.count(), 1);
        // The refused value must not show up in reads, which go on giving what the file holds.
        QCOMPARE(store->texts("favorites"), std::optional(QStringList{"sh600519"}));
    }

    void theFailureLastsUntilAWriteSucceeds()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("settings.sqlite");
        // Opened first, because the trigger below needs the settings table. The store stays open
        // while the second connection adds the trigger, which stops inserts of the key "refused"
        // and lets other keys pass.
        auto store = SettingsStore::open(path);
        // Another hand on the file refuses one key.
        makeDatabase(path, {"CREATE TRIGGER refuse BEFORE INSERT ON settings WHEN NEW.key = 'refused' "
                            "BEGIN SELECT RAISE(ABORT, 'refused'); END"});
        QSignalSpy changed(store.get(), &SettingsStore::writeFailureChanged);
        QVERIFY(!store->set("refused", true));
        QVERIFY(store->writeFailure().has_value());
        QVERIFY(!store->set("refused", false));
        // The second refusal leaves the failure as it was, so it sends no further signal.
        QCOMPARE(changed.count(), 1);
        QVERIFY(store->set("accepted", true));
        QCOMPARE(store->writeFailure(), std::nullopt);
        // One signal for the failure and one for its end.
        QCOMPARE(changed.count(), 2);
    }

    void theDefaultPathIsInTheDataFolder()
    {
        // Only the end of the path is compared, as the folder before it depends on the user and
        // the system.
        QVERIFY(SettingsStore::defaultPath().endsWith("/market-terminal/settings.sqlite"));
    }
};

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
