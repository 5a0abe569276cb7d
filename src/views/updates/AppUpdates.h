#pragma once

#include "views/updates/UpdateBackend.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

// The alert shown once the download link is on the clipboard.
struct ShareNotice
{
    QString message;
    QString informativeText;
    QString button;

    static ShareNotice linkCopied();
    bool operator==(const ShareNotice &) const = default;
};

// The application menu's update item: its title and whether choosing it checks now.
struct UpdateMenuItem
{
    QString title;
    bool enabled = false;

    bool operator==(const UpdateMenuItem &) const = default;
};

// The update driver: mirrors an update package's state for the views, announces a found
// version through the application's own badge instead of the package's window, and offers
// checking, the automatic-check switch and sharing the download link. Without a package (none
// is given, it was not asked for, or this is a development build) checking and the switch do
// nothing and no version is ever found. A property signals when its value changes. Main thread.
class AppUpdates final : public QObject, private UpdateDelegate
{
    Q_OBJECT

public:
    using BackendFactory = std::function<std::unique_ptr<UpdateBackend>(UpdateDelegate &delegate)>;
    using Notice = std::function<void(const ShareNotice &notice)>;

    Q_PROPERTY(bool canCheckForUpdates READ canCheckForUpdates NOTIFY canCheckForUpdatesChanged)
    Q_PROPERTY(bool automaticallyChecksForUpdates READ automaticallyChecksForUpdates WRITE
                   setAutomaticallyChecksForUpdates NOTIFY automaticallyChecksForUpdatesChanged)
    Q_PROPERTY(std::optional<QString> availableVersion READ availableVersion NOTIFY availableVersionChanged)

    // `makeBackend` is called once, with this driver as the package's delegate, only when
    // `startUpdater` is set in a release build.
    explicit AppUpdates(bool startUpdater = true, BackendFactory makeBackend = {}, QObject *parent = nullptr);
    ~AppUpdates() override;

    bool canCheckForUpdates() const { return m_canCheckForUpdates; }
    bool automaticallyChecksForUpdates() const { return m_automaticallyChecksForUpdates; }
    // Passes the choice to the package; the mirror follows once the package reports it.
    void setAutomaticallyChecksForUpdates(bool on);
    // A version found and not skipped.
    const std::optional<QString> &availableVersion() const { return m_availableVersion; }

    // A check the user asked for.
    void checkForUpdates();
    // Follows `availableVersion` and `canCheckForUpdates`.
    UpdateMenuItem menuItem() const;

    // Copies the deployment setting "shareURL" to the clipboard and shows the notice; does
    // nothing unless it is an absolute http or https address. Works in every build.
    void shareDownloadLink();
    // How the notice is shown (a modal alert in the application); none by default.
    void setShareNotice(Notice notice) { m_notice = std::move(notice); }

signals:
    void canCheckForUpdatesChanged();
    void automaticallyChecksForUpdatesChanged();
    void availableVersionChanged();

private:
    bool supportsGentleScheduledUpdateReminders() const override { return true; }
    bool shouldShowScheduledUpdate(bool) const override { return false; }
    void willShowUpdate(const QString &displayVersion) override;
    void didFindValidUpdate(const QString &displayVersion) override;
    void didNotFindUpdate() override;
    void didMakeChoice(UpdateChoice choice, const QString &displayVersion) override;

    void observe(UpdateBackend &backend);
    void setCanCheckForUpdates(bool value);
    void setAutomaticallyChecks(bool value);
    // Callbacks may arrive on a package's own thread; the published value changes on ours.
    void setAvailableVersion(std::optional<QString> value);

    std::unique_ptr<UpdateBackend> m_backend;
    bool m_canCheckForUpdates = false;
    bool m_automaticallyChecksForUpdates = false;
    std::optional<QString> m_availableVersion;
    Notice m_notice;
};
