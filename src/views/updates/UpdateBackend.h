#pragma once

#include <QObject>
#include <QString>

// What the user chose in an update's window. Only skipping forgets the found version.
enum class UpdateChoice { skip = 0, install = 1, dismiss = 2 };

// The answers and notices an update package expects from the application.
class UpdateDelegate
{
public:
    virtual ~UpdateDelegate() = default;

    // Scheduled updates may be announced gently, by the application itself.
    virtual bool supportsGentleScheduledUpdateReminders() const = 0;
    // Whether the package's own window should show an update found by a scheduled check.
    virtual bool shouldShowScheduledUpdate(bool immediateFocus) const = 0;
    virtual void willShowUpdate(const QString &displayVersion) = 0;
    virtual void didFindValidUpdate(const QString &displayVersion) = 0;
    // Also the end of a check that failed: the application shows no error of its own.
    virtual void didNotFindUpdate() = 0;
    virtual void didMakeChoice(UpdateChoice choice, const QString &displayVersion) = 0;
};

// An update package: its updater and its standard user driver. Signals may come from any
// thread; the driver takes their values over on its own.
class UpdateBackend : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual bool canCheckForUpdates() const = 0;
    virtual bool automaticallyChecksForUpdates() const = 0;
    virtual void setAutomaticallyChecksForUpdates(bool on) = 0;
    virtual void setAutomaticallyDownloadsUpdates(bool on) = 0;
    virtual void start() = 0;
    // A check the user asked for, with the package's own progress and result windows.
    virtual void checkForUpdates() = 0;
    virtual void checkForUpdatesInBackground() = 0;

signals:
    void canCheckForUpdatesChanged(bool value);
    void automaticallyChecksForUpdatesChanged(bool value);
};
