#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QUrl>

// Deployment settings: service hosts, the shared-catalog address, the build channel.
// A plain-text file of "key = value" lines ships inside the application; a file of
// the same name in the user's XDG config folder ("market-terminal/terminal.conf")
// overrides it key by key. A line whose first non-blank character is "#" is a comment, and
// so is the rest of a value from a "#" after a blank ("host = https://… # mirror").
class DeploymentConfig
{
public:
    static DeploymentConfig parse(QStringView text);
    // The shipped file, then the user's override.
    static DeploymentConfig load();
    static QString userFilePath();

    // The process-wide settings; loaded on first use, replaceable by tests.
    static const DeploymentConfig &shared();
    static void setShared(DeploymentConfig config);

    QString value(const QString &key) const { return m_values.value(key); }
    // A host setting without trailing "/", ready for a path to be appended. Only "https://"
    // addresses, and "http://" to this machine (for tests); any other value reads as empty,
    // with one log line naming the key.
    QString baseAddress(const QString &key) const;
    void set(const QString &key, const QString &value) { m_values.insert(key, value); }
    void overrideWith(const DeploymentConfig &other);

    // Whether requests may go to this address: https to any host, http only to 127.0.0.1,
    // ::1 or localhost.
    static bool isSecureAddress(const QUrl &address);

private:
    QHash<QString, QString> m_values;
    // The keys already logged as refused. Main thread only, as every read of the settings.
    mutable QSet<QString> m_refused;
};
