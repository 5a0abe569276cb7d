/*
 * Builds settings from key=value text and hands out checked addresses. The bundled resource is
 * parsed first and the user's file is laid over it, so the user's entries win. The merged result
 * is loaded on the first call to shared() and kept in one process-wide slot, which setShared can
 * fill or replace.
 */
#include "platform/DeploymentConfig.h"

#include <QDir>
#include <QDebug>
#include <QFile>
#include <QStandardPaths>
#include <optional>

namespace {

std::optional<DeploymentConfig> &sharedSlot()
{
    static std::optional<DeploymentConfig> slot;
    return slot;
}

// A file that cannot be opened reads as empty text, which parses to no settings, so the user's
// file is optional.
QString readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// A value up to its comment: a "#" that begins it or follows a blank. A "#" inside a value,
// such as an address's fragment, belongs to the value.
QStringView withoutComment(QStringView value)
{
    // "a # b" gives "a", while "a#b" stays whole.
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == u'#' && (i == 0 || value[i - 1].isSpace()))
            return value.first(i).trimmed();
    }
    return value;
}

} // namespace

DeploymentConfig DeploymentConfig::parse(QStringView text)
{
    DeploymentConfig config;
    for (QStringView line : text.split(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype eq = line.indexOf(u'=');
        // Skips lines with no equals sign or with nothing before it.
        if (eq <= 0)
            continue;
        // Only the first equals sign splits, so "a=b=c" gives key "a" and value "b=c".
        config.set(line.first(eq).trimmed().toString(), withoutComment(line.sliced(eq + 1).trimmed()).toString());
    }
    return config;
}

QString DeploymentConfig::userFilePath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("market-terminal/terminal.conf"));
}

DeploymentConfig DeploymentConfig::load()
{
    DeploymentConfig config = parse(readText(QStringLiteral(":/terminal.conf")));
    config.overrideWith(parse(readText(userFilePath())));
    return config;
}

const DeploymentConfig &DeploymentConfig::shared()
{
    auto &slot = sharedSlot();
    // A config set earlier through setShared is kept, and the files are then not read.
    if (!slot)
        slot = load();
    return *slot;
}

void DeploymentConfig::setShared(DeploymentConfig config)
{
    sharedSlot() = std::move(config);
}

QString DeploymentConfig::baseAddress(const QString &key) const
{
    QString address = value(key);
    while (address.endsWith(u'/'))
        address.chop(1);
    if (address.isEmpty() || isSecureAddress(QUrl(address, QUrl::StrictMode)))
        return address;
    // Each refused key is remembered, so repeated lookups warn once but still return an empty
    // address.
    if (!m_refused.contains(key)) {
        m_refused.insert(key);
        qWarning().noquote() << QStringLiteral("Deployment setting %1 ignored: only https, or http to this machine").arg(key);
    }
    return {};
}

bool DeploymentConfig::isSecureAddress(const QUrl &address)
{
    if (!address.isValid() || address.host().isEmpty())
        return false;
    if (address.scheme() == QLatin1String("https"))
        return true;
    const QString host = address.host();
    return address.scheme() == QLatin1String("http")
           && (host == QLatin1String("127.0.0.1") || host == QLatin1String("::1") || host == QLatin1String("localhost"));
}

// Keys that the other config lacks keep their present values.
void DeploymentConfig::overrideWith(const DeploymentConfig &other)
{
    for (auto it = other.m_values.cbegin(); it != other.m_values.cend(); ++it)
        m_values.insert(it.key(), it.value());
}
