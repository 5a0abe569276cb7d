/*
 * Stands in for a real update package in tests. The backend logs requests as strings in the order
 * they arrive and sends signals when its state is changed, while the package struct supplies the
 * factory that builds it and keeps a pointer for the test. A test sets up the struct, passes its
 * factory to the driver, then reads the log or calls the delegate as a package would.
 */
#pragma once

#include "views/updates/UpdateBackend.h"

#include <QStringList>
#include <memory>

// An update package that records what the driver asks of it and reports what the test says.
class FakeUpdateBackend final : public UpdateBackend
{
public:
    // The starting value is set without a signal, so a driver has to read it from the getter.
    explicit FakeUpdateBackend(UpdateDelegate &driver, bool automaticChecks = false)
        : delegate(driver), automatic(automaticChecks)
    {
    }

    bool canCheckForUpdates() const override { return canCheck; }
    bool automaticallyChecksForUpdates() const override { return automatic; }
    void setAutomaticallyChecksForUpdates(bool on) override
    {
        calls << QStringLiteral("automaticChecks=%1").arg(on);
        // The new value is stored before the signal goes out, so a slot that calls the getter
        // already sees it.
        automatic = on;
        emit automaticallyChecksForUpdatesChanged(on);
    }
    void setAutomaticallyDownloadsUpdates(bool on) override { calls << QStringLiteral("automaticDownloads=%1").arg(on); }
    void start() override { calls << QStringLiteral("start"); }
    void checkForUpdates() override { calls << QStringLiteral("check"); }
    void checkForUpdatesInBackground() override { calls << QStringLiteral("backgroundCheck"); }

    void setCanCheck(bool value)
    {
        canCheck = value;
        emit canCheckForUpdatesChanged(value);
    }

    UpdateDelegate &delegate;
    bool automatic;
    bool canCheck = false;
    QStringList calls;
};

// Makes one fake backend and keeps a pointer to it for the test.
struct FakeUpdatePackage
{
    // Not an owner: the unique_ptr goes to the caller of the factory, and this pointer is good
    // only while that caller keeps the backend.
    FakeUpdateBackend *backend = nullptr;
    bool automaticChecks = false;
    int made = 0;

    auto factory()
    {
        // Captures this, so the struct must outlive the factory. automaticChecks is read when the
        // factory runs, so it has to be set before then.
        return [this](UpdateDelegate &delegate) {
            ++made;
            auto fresh = std::make_unique<FakeUpdateBackend>(delegate, automaticChecks);
            backend = fresh.get();
            return std::unique_ptr<UpdateBackend>(std::move(fresh));
        };
    }
};
