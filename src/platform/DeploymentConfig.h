#pragma once

#include <QHash>
#include <QString>

// Deployment settings: service hosts, the shared-catalog address, the build channel.
// A plain-text file of "key = value" lines ships inside the application; a file of
// the same name in the user's XDG config folder ("market-terminal/terminal.conf")
// overrides it key by key. Lines starting with "#" are comments.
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
    // A host setting without trailing "/", ready for a path to be appended.
    QString baseAddress(const QString &key) const;
    void set(const QString &key, const QString &value) { m_values.insert(key, value); }
    void overrideWith(const DeploymentConfig &other);

private:
    QHash<QString, QString> m_values;
};
