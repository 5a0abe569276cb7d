/*
 * Keeps typed values as rows of key, kind number and bytes in one SQLite table. A write passes
 * through encode() and a read through decode(), and the two must agree on the bytes of each kind.
 * The three ways of opening meet in openAt(), which inspects the database before it changes
 * anything and throws SettingsStoreError when it cannot go on. From then on database errors no
 * longer throw: reads give nothing, writes return false, and written() remembers the failure and
 * signals when it changes. Each method finds its connection by the name the store holds, which the
 * destructor releases.
 */
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QDebug>
#include <QStandardPaths>
#include <QtEndian>
#include <atomic>
#include <cstring>

namespace {

// Stored in the file: never renumber.
enum class Kind : int { Flag = 0, Integer = 1, Number = 2, Text = 3, Texts = 4, Integers = 5, Dictionary = 6, Data = 7 };

// Names must differ within the process: adding a connection under a name in use replaces the older
// one, which would cut off a store that is still open.
QString nextConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("settings-%1").arg(counter.fetch_add(1));
}

// Copies the bits of the double instead of writing decimal text, so the value comes back exactly,
// infinities and negative zero included. The fixed byte order keeps the file readable on machines
// of either order.
QByteArray encodeNumber(double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    QByteArray bytes(sizeof bits, Qt::Uninitialized);
    qToLittleEndian(bits, bytes.data());
    return bytes;
}

std::optional<double> decodeNumber(const QByteArray &bytes)
{
    // The read below takes eight bytes without looking at the length, so a shorter row would be
    // read past its end.
    if (bytes.size() != sizeof(quint64))
        return std::nullopt;
    const quint64 bits = qFromLittleEndian<quint64>(bytes.constData());
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

struct Encoded
{
    Kind kind;
    QByteArray bytes;
};

Encoded encode(const SettingsStore::Value &value)
{
    // std::visit picks the overload by the type the variant holds. Each type has its own kind, and
    // decode() needs the matching case to give the same type back.
    struct Visitor
    {
        Encoded operator()(bool v) const { return {Kind::Flag, v ? "1" : "0"}; }
        Encoded operator()(qint64 v) const { return {Kind::Integer, QByteArray::number(v)}; }
        Encoded operator()(double v) const { return {Kind::Number, encodeNumber(v)}; }
        Encoded operator()(const QString &v) const { return {Kind::Text, v.toUtf8()}; }
        Encoded operator()(const QStringList &v) const
        {
            return {Kind::Texts, QJsonDocument(QJsonArray::fromStringList(v)).toJson(QJsonDocument::Compact)};
        }
        Encoded operator()(const QList<qint64> &v) const
        {
            // Decimal text: JSON numbers would lose integers beyond 2^53.
            QByteArrayList parts;
            for (qint64 n : v)
                parts.append(QByteArray::number(n));
            // The list 1, -2, 3 becomes "1,-2,3"; an empty list becomes no bytes at all, which
            // decode() handles apart.
            return {Kind::Integers, parts.join(',')};
        }
        Encoded operator()(const SettingsStore::TextDictionary &v) const
        {
            QJsonObject object;
            for (auto it = v.begin(); it != v.end(); ++it)
                object.insert(it.key(), it.value());
            return {Kind::Dictionary, QJsonDocument(object).toJson(QJsonDocument::Compact)};
        }
        Encoded operator()(const QByteArray &v) const { return {Kind::Data, v}; }
    };
    return std::visit(Visitor{}, value);
}

// None for bytes that no write of ours produces (a damaged or foreign row).
std::optional<SettingsStore::Value> decode(int kind, const QByteArray &bytes)
{
    // Kind has int as its underlying type, so casting whatever number a row holds is defined; one
    // without a case, such as 9, ends at the last return.
    switch (Kind(kind)) {
    case Kind::Flag:
        if (bytes == "1" || bytes == "0")
            return SettingsStore::Value(bytes == "1");
        return std::nullopt;
    case Kind::Integer: {
        bool ok = false;
        // An empty text, trailing letters or a number beyond 64 bits clears `ok`.
        const qint64 n = bytes.toLongLong(&ok);
        return ok ? std::optional<SettingsStore::Value>(n) : std::nullopt;
    }
    case Kind::Number:
        if (auto n = decodeNumber(bytes))
            return SettingsStore::Value(*n);
        return std::nullopt;
    case Kind::Text:
        return SettingsStore::Value(QString::fromUtf8(bytes));
    case Kind::Texts: {
        const QJsonDocument document = QJsonDocument::fromJson(bytes);
        if (!document.isArray())
            return std::nullopt;
        QStringList list;
        for (const QJsonValue &item : document.array()) {
            // One element of another type rejects the whole list, so a caller does not get a
            // shortened one.
            if (!item.isString())
                return std::nullopt;
            list.append(item.toString());
        }
        return SettingsStore::Value(list);
    }
    case Kind::Integers: {
        QList<qint64> list;
        // Splitting no bytes gives one empty part, which would fail as a number, so the empty list
        // is answered first.
        if (bytes.isEmpty())
            return SettingsStore::Value(list);
        for (const QByteArray &part : bytes.split(',')) {
            bool ok = false;
            list.append(part.toLongLong(&ok));
            // "3,x,5" gives none, not the list 3, 5.
            if (!ok)
                return std::nullopt;
        }
        return SettingsStore::Value(list);
    }
    case Kind::Dictionary: {
        const QJsonDocument document = QJsonDocument::fromJson(bytes);
        if (!document.isObject())
            return std::nullopt;
        SettingsStore::TextDictionary dictionary;
        const QJsonObject object = document.object();
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (!it.value().isString())
                return std::nullopt;
            dictionary.insert(it.key(), it.value().toString());
        }
        return SettingsStore::Value(dictionary);
    }
    case Kind::Data:
        return SettingsStore::Value(bytes);
    }
    return std::nullopt;
}

// Marks the files this program makes ("OMTS"); another program's database carries its own
// mark or none.
constexpr qint64 applicationId = 0x4F4D5453;

const QString foreignText = QStringLiteral("不是本程序的设置文件");
const QString noAccessText = QStringLiteral("没有读写权限");

// What went wrong, in the user's words, from SQLite's primary result code.
QString problemOf(const QSqlError &error)
{
    bool known = false;
    // Extended result codes carry the primary one in their low byte: 266, a failed read, is 256 +
    // 10, so the mask leaves 10 and the disk error text is chosen.
    const int code = error.nativeErrorCode().toInt(&known) & 0xff;
    if (!known)
        return QStringLiteral("无法读写设置文件");
    switch (code) {
    case 11: // SQLITE_CORRUPT
    case 26: // SQLITE_NOTADB
        return QStringLiteral("文件已损坏");
    case 8: // SQLITE_READONLY
        return QStringLiteral("没有写入权限");
    case 3:  // SQLITE_PERM
    case 14: // SQLITE_CANTOPEN
    case 23: // SQLITE_AUTH
        return noAccessText;
    case 5: // SQLITE_BUSY
    case 6: // SQLITE_LOCKED
        return QStringLiteral("文件正被其他程序使用");
    case 13: // SQLITE_FULL
        return QStringLiteral("磁盘已满");
    case 10: // SQLITE_IOERR
        return QStringLiteral("磁盘读写出错");
    default:
        return QStringLiteral("无法读写设置文件");
    }
}

SettingsStoreError failure(const QSqlError &error)
{
    return SettingsStoreError(problemOf(error), error.text());
}

// The rows the statement gives, none for most that change the file.
QList<QVariantList> execute(QSqlDatabase &db, const QString &statement)
{
    QSqlQuery query(db);
    if (!query.exec(statement))
        throw failure(query.lastError());
    QList<QVariantList> all;
    while (query.next()) {
        QVariantList row;
        for (int i = 0; i < query.record().count(); ++i)
            row.append(query.value(i));
        all.append(row);
    }
    // next() returns false at the end of the rows and on a failed step alike; the error tells the
    // two apart, so a result cut short is not taken for a complete one.
    if (query.lastError().isValid())
        throw failure(query.lastError());
    return all;
}

// `empty` is what openAt() may fill with a table: a database without pages, or one that bears the
// mark but has no objects yet.
enum class Contents { ours, empty, foreign };

// Reads only: a file that turns out not to be ours has not been changed.
Contents contentsOf(QSqlDatabase &db)
{
    // A new path or an empty file. Counted in pages, not bytes: the pages of a store that was
    // never checkpointed are all still in its write-ahead log.
    if (execute(db, QStringLiteral("PRAGMA page_count")).value(0).value(0).toLongLong() == 0)
        return Contents::empty;
    // The id is 0 in a database that never set one. Such a file is not refused here but judged by
    // its tables below.
    const qint64 mark = execute(db, QStringLiteral("PRAGMA application_id")).value(0).value(0).toLongLong();
    if (mark != 0 && mark != applicationId)
        return Contents::foreign;
    QStringList objects;
    for (const QVariantList &row : execute(db, QStringLiteral("SELECT type, name FROM sqlite_master")))
        objects.append(row.value(0).toString() + u' ' + row.value(1).toString());
    // sqlite_master promises no order, while the comparison below needs one; sorted, "index …"
    // comes before "table …".
    objects.sort();
    // Marked but without its table: the creation was cut short.
    if (objects.isEmpty())
        return mark == applicationId ? Contents::empty : Contents::foreign;
    // SQLite makes this index itself for the text primary key. A further table, index, view or
    // trigger makes the lists differ and the file foreign.
    if (objects != QStringList{QStringLiteral("index sqlite_autoindex_settings_1"), QStringLiteral("table settings")})
        return Contents::foreign;
    // cid, name, type, notnull, default, pk
    QStringList columns;
    for (const QVariantList &row : execute(db, QStringLiteral("PRAGMA table_info(settings)")))
        columns.append(QStringList{row.value(1).toString(), row.value(2).toString(), row.value(3).toString(),
                                   row.value(5).toString()}
                           .join(u' '));
    // Name, type, not-null and place in the primary key, in column order. This must change
    // together with the CREATE TABLE in create(), or a store made there would be refused at its
    // next opening.
    const QStringList ours{QStringLiteral("key TEXT 1 1"), QStringLiteral("kind INTEGER 1 0"),
                           QStringLiteral("value BLOB 1 0")};
    return columns == ours ? Contents::ours : Contents::foreign;
}

void create(QSqlDatabase &db)
{
    // The mark and the table are committed together. When a statement throws there is no rollback
    // here: openAt() then drops its store, and closing the connection discards the open
    // transaction.
    if (!db.transaction())
        throw failure(db.lastError());
    execute(db, QStringLiteral("PRAGMA application_id = %1").arg(applicationId));
    execute(db, QStringLiteral("CREATE TABLE settings ("
                               "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value BLOB NOT NULL)"));
    if (!db.commit())
        throw failure(db.lastError());
}

} // namespace

SettingsStoreError::SettingsStoreError(const QString &reason, const QString &detail)
    : std::runtime_error((detail.isEmpty() ? reason : reason + QStringLiteral("（") + detail + QStringLiteral("）"))
                             .toStdString()),
      m_reason(reason), m_detail(detail)
{
}

SettingsStore::SettingsStore(QString connection) : m_connection(std::move(connection)) {}

SettingsStore::~SettingsStore()
{
    {
        // The handle lives in a block of its own because removeDatabase() expects no handle to the
        // connection to be left. The `false` here and in the methods below keeps the lookup from
        // reopening a closed connection.
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

std::unique_ptr<SettingsStore> SettingsStore::open(const QString &path)
{
    const QFileInfo file(path);
    if (file.isDir())
        throw SettingsStoreError(QStringLiteral("是一个文件夹"));
    if (file.exists() && !file.isReadable())
        throw SettingsStoreError(noAccessText);
    // SQLite creates a missing file but not its folders. mkpath() also succeeds when the folder
    // exists already.
    if (!QDir().mkpath(file.absolutePath()))
        throw SettingsStoreError(QStringLiteral("无法创建所在的文件夹"));
    return openAt(file.absoluteFilePath(), Access::File);
}

std::unique_ptr<SettingsStore> SettingsStore::openReadOnly(const QString &path)
{
    // A folder gives none here as well, whereas open() throws for it.
    if (!QFileInfo(path).isFile())
        return nullptr;
    return openAt(QFileInfo(path).absoluteFilePath(), Access::ReadOnlyFile);
}

std::unique_ptr<SettingsStore> SettingsStore::inMemory()
{
    // Each connection to this name has a database of its own, so two such stores share nothing.
    return openAt(QStringLiteral(":memory:"), Access::Memory);
}

QString SettingsStore::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QStringLiteral("/market-terminal/settings.sqlite");
}

std::unique_ptr<SettingsStore> SettingsStore::openAt(const QString &path, Access access)
{
    // The store owns the connection from here on, so a failure below removes it again.
    std::unique_ptr<SettingsStore> store(new SettingsStore(nextConnectionName()));
    // Declared after the store, so on a throw this handle goes first and the store's destructor
    // can remove the connection.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), store->m_connection);
    db.setDatabaseName(path);
    // The driver reads its options while opening, so they are set before open(). With this one
    // SQLite does not create a missing file.
    if (access == Access::ReadOnlyFile)
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    // SQLite reads the file at the first statement, not here, so bytes that are no database show
    // up as an error in contentsOf().
    if (!db.open())
        throw failure(db.lastError());

    // Check first, change after: a file that does not exist yet or holds nothing becomes a store.
    const Contents contents = contentsOf(db);
    // An empty file would need create(), which read-only access cannot run, so there it is refused
    // like a foreign one.
    if (contents == Contents::foreign || (access == Access::ReadOnlyFile && contents != Contents::ours))
        throw SettingsStoreError(foreignText);
    // Returns before the journal mode and the table, which are written to the file.
    if (access == Access::ReadOnlyFile)
        return store;
    if (access == Access::File) {
        // WAL with full syncs: every commit is on disk when the write returns. A file of ours
        // is in WAL already, so a read-only one opens too (its writes fail and say so).
        execute(db, QStringLiteral("PRAGMA journal_mode=WAL"));
        // The journal mode stays in the file, but this setting belongs to the connection and is
        // needed at every opening. Both precede create(), so that its commit is already covered by
        // them.
        execute(db, QStringLiteral("PRAGMA synchronous=FULL"));
    }
    if (contents == Contents::empty)
        create(db);
    return store;
}

std::optional<SettingsStore::Value> SettingsStore::value(const QString &key) const
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(QStringLiteral("SELECT kind, value FROM settings WHERE key = ?"));
    query.addBindValue(key);
    // A failed query and a missing key both give none. contains() relies on this method, so it is
    // also false for a row that decode() rejects.
    if (!query.exec() || !query.next())
        return std::nullopt;
    return decode(query.value(0).toInt(), query.value(1).toByteArray());
}

QMap<QString, SettingsStore::Value> SettingsStore::values() const
{
    QMap<QString, Value> all;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    if (!query.exec(QStringLiteral("SELECT key, kind, value FROM settings")))
        return all;
    while (query.next()) {
        // A row that cannot be decoded is left out and the others are still returned; a query that
        // fails at once gives an empty map.
        if (auto value = decode(query.value(1).toInt(), query.value(2).toByteArray()))
            all.insert(query.value(0).toString(), std::move(*value));
    }
    return all;
}

bool SettingsStore::set(const QString &key, const Value &value)
{
    const Encoded encoded = encode(value);
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    // On an existing key the kind is replaced with the value, so a key may change its type: a flag
    // set again as text is then found by text() and no longer by flag().
    query.prepare(QStringLiteral("INSERT INTO settings (key, kind, value) VALUES (?, ?, ?) "
                                 "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value"));
    query.addBindValue(key);
    query.addBindValue(int(encoded.kind));
    // A null QByteArray would bind as SQL NULL.
    query.addBindValue(encoded.bytes.isNull() ? QByteArray("") : encoded.bytes);
    // The query is passed by reference, so written() sees the error left by the exec() in the same
    // call.
    return written(key, query, query.exec());
}

bool SettingsStore::remove(const QString &key)
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(QStringLiteral("DELETE FROM settings WHERE key = ?"));
    query.addBindValue(key);
    // Deleting a key that has no row succeeds too: the result is true and the observer is told.
    return written(key, query, query.exec());
}

bool SettingsStore::written(const QString &key, const QSqlQuery &query, bool succeeded)
{
    std::optional<QString> failure;
    if (succeeded) {
        // The observer runs before the failure is updated, so during its call writeFailure() still
        // gives the state from before this write.
        if (m_writeObserver)
            m_writeObserver(key);
    } else {
        failure = problemOf(query.lastError());
    }
    // The user's texts are compared, so repeated writes to a full disk log and signal once. A
    // different problem does both again, and the first success after a failure signals without
    // logging.
    if (failure != m_writeFailure) {
        if (failure)
            qWarning().noquote() << QStringLiteral("Settings cannot be stored: %1").arg(query.lastError().text());
        m_writeFailure = std::move(failure);
        // Sent after the member is set, so a slot that calls writeFailure() reads the new state.
        emit writeFailureChanged();
    }
    return succeeded;
}
