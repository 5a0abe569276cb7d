#pragma once

#include "../../../stores/market/FakeMarketServices.h"
#include "../../../stores/market/FakeQuoteLoader.h"
#include "../../../stores/market/MarketStoreFixture.h"
#include "views/menubar/ui/MenuBarMarketView.h"
#include "views/updates/AppUpdates.h"

#include <QCoreApplication>
#include <memory>

// A store whose quote loads and sleeps wait for the test, and the environment the tray's views
// are given, recording the windows they open and the quits. A fixture's view is a member of
// the derived fixture, so it is gone before the store ends its loops.
struct MenuBarFixture
{
    MenuBarFixture() { quotes.holding = true; }
    ~MenuBarFixture()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        fixture.reset();
        FakeMarketServices::settle();
    }
    MenuBarFixture(const MenuBarFixture &) = delete;
    MenuBarFixture &operator=(const MenuBarFixture &) = delete;

    MenuBarEnvironment environment()
    {
        MenuBarEnvironment environment;
        environment.openWindow = [this](const QString &id) { opened.append(id); };
        environment.quit = [this] { ++quits; };
        environment.services = fake.services();
        return environment;
    }

    FakeMarketServices fake;
    FakeQuoteLoader quotes;
    std::unique_ptr<MarketStoreFixture> fixture = std::make_unique<MarketStoreFixture>(fake.services(), quotes.loader());
    MarketStoreFixture &f = *fixture;
    AppUpdates updates{false};
    QStringList opened;
    int quits = 0;
};
