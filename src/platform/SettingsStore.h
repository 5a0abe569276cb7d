#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <variant>

class QSqlQuery;

// The file could not be opened or set up as a settings store. `reason` says what is wrong in
// the user's words ("文件已损坏", "不是本程序的设置文件" …); `detail` is the driver's own text,
// empty when there is none; `what()` is both.
class SettingsStoreError : public std::runtime_error
{
public:
    explicit SettingsStoreError(const QString &reason, const QString &detail = {});
    const QString &reason() const { return m_reason; }
    const QString &detail() const { return m_detail; }

private:
    QString m_reason;
    QString m_detail;
};

// Everything the user sets, as typed values under text keys, in one SQLite file.
// The type is stored with the value, so a key read as another type gives none: a flag
// is never mistaken for an integer. Each key is one row and each write one committed
// transaction, so a write is durable at once and touches only its own key (a 27 MB
// value is never rewritten by a change beside it). Keys and values are always bound,
// never part of the SQL text. A file is opened only when it is ours (marked as ours, or made
// before the mark with exactly our table) or empty; anything else is refused untouched.
// Main thread only.
class SettingsStore : public QObject
{
    Q_OBJECT

public:
    using TextDictionary = QMap<QString, QString>;
    using Value = std::variant<bool, qint64, double, QString, QStringList, QList<qint64>, TextDictionary, QByteArray>;

    // The file at `path`, created with its folder when missing. SettingsStoreError when
    // it cannot be opened or is no settings store; such a file is left as it was. A file
    // that can be read but not written opens: its writes fail (`writeFailure`).
    static std::unique_ptr<SettingsStore> open(const QString &path);
    // A store that lives as long as the object: for tests and as a last resort.
    static std::unique_ptr<SettingsStore> inMemory();
    // Another program's file, for reading only: none when it does not exist (nothing is
    // created), SettingsStoreError when it is no settings store. Every write fails.
    static std::unique_ptr<SettingsStore> openReadOnly(const QString &path);
    // "market-terminal/settings.sqlite" in the user's XDG data folder.
    static QString defaultPath();

    ~SettingsStore() override;
    SettingsStore(const SettingsStore &) = delete;
    SettingsStore &operator=(const SettingsStore &) = delete;

    // The stored value whatever its type; none when the key is missing.
    std::optional<Value> value(const QString &key) const;
    bool contains(const QString &key) const { return value(key).has_value(); }
    // Every readable value by key.
    QMap<QString, Value> values() const;

    // Typed reads: none when the key is missing or holds another type.
    std::optional<bool> flag(const QString &key) const { return as<bool>(key); }
    std::optional<qint64> integer(const QString &key) const { return as<qint64>(key); }
    std::optional<double> number(const QString &key) const { return as<double>(key); }
    std::optional<QString> text(const QString &key) const { return as<QString>(key); }
    std::optional<QStringList> texts(const QString &key) const { return as<QStringList>(key); }
    std::optional<QList<qint64>> integers(const QString &key) const { return as<QList<qint64>>(key); }
    std::optional<TextDictionary> textDictionary(const QString &key) const { return as<TextDictionary>(key); }
    std::optional<QByteArray> data(const QString &key) const { return as<QByteArray>(key); }

    // False when the write did not reach the file; the stored value is then unchanged.
    bool set(const QString &key, const Value &value);
    bool remove(const QString &key);

    // Told the key of every write and removal that reached the file, so that one
    // party can follow what gets stored (tests count the writes of an operation).
    void setWriteObserver(std::function<void(const QString &key)> observer) { m_writeObserver = std::move(observer); }

    // Why the last write or removal did not reach the file, in the user's words; none once
    // one succeeds again.
    const std::optional<QString> &writeFailure() const { return m_writeFailure; }

signals:
    void writeFailureChanged();

private:
    explicit SettingsStore(QString connection);
    enum class Access { File, Memory, ReadOnlyFile };
    static std::unique_ptr<SettingsStore> openAt(const QString &path, Access access);
    template <typename T>
    std::optional<T> as(const QString &key) const
    {
        auto stored = value(key);
        if (!stored || !std::holds_alternative<T>(*stored))
            return std::nullopt;
        return std::get<T>(std::move(*stored));
    }

    bool written(const QString &key, const QSqlQuery &query, bool succeeded);

    QString m_connection;
    std::function<void(const QString &)> m_writeObserver;
    std::optional<QString> m_writeFailure;
};
