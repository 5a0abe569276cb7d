/*
 * Connects an update backend to the state the user interface reads. Backend signals and first
 * values are queued into mirrored members, whose setters emit a change signal only on a real
 * difference. The update callbacks set or clear the available version, and menuItem() builds its
 * title from that and the mirrors. Without a backend, requests to check do nothing, while sharing
 * the download link still works.
 */
#include "views/updates/AppUpdates.h"

#include "platform/DeploymentConfig.h"
#include "stores/app/AppChannel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QUrl>

namespace {

// Only a complete web address is worth handing to a friend.
std::optional<QUrl> shareAddress(const QString &text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    // Text without a scheme parses as a relative URL and is refused here; a scheme without a host
    // is refused too.
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return std::nullopt;
    if (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))
        return std::nullopt;
    return url;
}

} // namespace

ShareNotice ShareNotice::linkCopied()
{
    return {QStringLiteral("下载链接已复制"),
            QStringLiteral("发送给朋友即可下载 Orvel Market 最新正式版。解压后拖入“应用程序”文件夹，后续可在应用内检查更新。"),
            QStringLiteral("好")};
}

AppUpdates::AppUpdates(bool startUpdater, BackendFactory makeBackend, QObject *parent) : QObject(parent)
{
    // Leaves m_backend null, which the methods below test before each use.
    if (!startUpdater || AppChannel::isDevelopment() || !makeBackend)
        return;
    m_backend = makeBackend(*this);
    if (!m_backend)
        return;
    // Observed before start(), so that changes signalled while starting are not missed.
    observe(*m_backend);
    // Set before start(), so the backend never runs with automatic downloads left on from here.
    m_backend->setAutomaticallyDownloadsUpdates(false);
    m_backend->start();
    if (m_backend->automaticallyChecksForUpdates())
        m_backend->checkForUpdatesInBackground();
}

AppUpdates::~AppUpdates() = default;

void AppUpdates::observe(UpdateBackend &backend)
{
    // Values reach the mirrors through the event loop, the first one included.
    connect(&backend, &UpdateBackend::canCheckForUpdatesChanged, this, &AppUpdates::setCanCheckForUpdates,
            Qt::QueuedConnection);
    connect(&backend, &UpdateBackend::automaticallyChecksForUpdatesChanged, this, &AppUpdates::setAutomaticallyChecks,
            Qt::QueuedConnection);
    // The value is read now but delivered later; a change signalled by start() on this thread
    // queues behind it, so the newer value wins.
    QMetaObject::invokeMethod(
        this, [this, value = backend.canCheckForUpdates()] { setCanCheckForUpdates(value); }, Qt::QueuedConnection);
    QMetaObject::invokeMethod(
        this, [this, value = backend.automaticallyChecksForUpdates()] { setAutomaticallyChecks(value); },
        Qt::QueuedConnection);
}

void AppUpdates::setAutomaticallyChecksForUpdates(bool on)
{
    // The mirror is left alone: it follows once the backend signals the change.
    if (m_backend)
        m_backend->setAutomaticallyChecksForUpdates(on);
}

void AppUpdates::checkForUpdates()
{
    if (m_backend)
        m_backend->checkForUpdates();
}

UpdateMenuItem AppUpdates::menuItem() const
{
    if (AppChannel::isDevelopment())
        return {QStringLiteral("开发版 · 本地编译更新"), false};
    // With version 2.1 available the title is "升级到 2.1…"; without one it is the plain check.
    const QString title = m_availableVersion ? QStringLiteral("升级到 ") + *m_availableVersion + u'…'
                                             : QStringLiteral("检查更新…");
    return {title, m_canCheckForUpdates};
}

void AppUpdates::shareDownloadLink()
{
    const auto url = shareAddress(DeploymentConfig::shared().value(QStringLiteral("shareURL")));
    if (!url)
        return;
    // Percent-encoded, so spaces or non-ASCII characters cannot break the pasted link.
    QGuiApplication::clipboard()->setText(url->toString(QUrl::FullyEncoded));
    if (m_notice)
        m_notice(ShareNotice::linkCopied());
}

void AppUpdates::willShowUpdate(const QString &displayVersion)
{
    setAvailableVersion(displayVersion);
}

void AppUpdates::didFindValidUpdate(const QString &displayVersion)
{
    setAvailableVersion(displayVersion);
}

void AppUpdates::didNotFindUpdate()
{
    setAvailableVersion(std::nullopt);
}

void AppUpdates::didMakeChoice(UpdateChoice choice, const QString &)
{
    // Installing or dismissing keeps the badge until the next check says otherwise.
    if (choice == UpdateChoice::skip)
        setAvailableVersion(std::nullopt);
}

void AppUpdates::setCanCheckForUpdates(bool value)
{
    if (value == m_canCheckForUpdates)
        return;
    m_canCheckForUpdates = value;
    emit canCheckForUpdatesChanged();
}

void AppUpdates::setAutomaticallyChecks(bool value)
{
    if (value == m_automaticallyChecksForUpdates)
        return;
    m_automaticallyChecksForUpdates = value;
    emit automaticallyChecksForUpdatesChanged();
}

void AppUpdates::setAvailableVersion(std::optional<QString> value)
{
    // Direct on the driver's own thread, queued from any other.
    QMetaObject::invokeMethod(this, [this, value = std::move(value)] {
        // Compared inside the call, on this object's thread, so the test and the write see the
        // same state. Two checks in a row that find nothing compare equal and signal nothing.
        if (value == m_availableVersion)
            return;
        m_availableVersion = value;
        emit availableVersionChanged();
    });
}
