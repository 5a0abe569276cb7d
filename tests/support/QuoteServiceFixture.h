#pragma once

#include "FakeQuoteService.h"
#include "platform/DeploymentConfig.h"
#include "sources/gate/OrvelRequestGate.h"
#include "sources/yahoo/YahooIndex.h"

#include <initializer_list>
#include <memory>

// A fake quote service for one test. While it lives, the given host settings point at it and
// the request gates start fresh, so no backoff or pause of one test reaches the next; when it
// goes, the settings from before and the default gates come back. Header-only: it needs the
// core library, which every test but the platform ones links.
class QuoteServiceFixture : public FakeQuoteService
{
public:
    explicit QuoteServiceFixture(std::initializer_list<const char *> hostKeys = {})
        : m_previous(DeploymentConfig::shared())
    {
        for (const char *key : hostKeys)
            m_hosts.set(key, baseUrl());
        DeploymentConfig::setShared(m_hosts);
        OrvelRequestGate::setShared(std::make_unique<OrvelRequestGate>());
        // The index feed builds its own gate again on first use.
        YahooIndex::setGate(nullptr);
    }

    ~QuoteServiceFixture() override
    {
        YahooIndex::setGate(nullptr);
        OrvelRequestGate::setShared(nullptr);
        DeploymentConfig::setShared(m_previous);
    }

    // One more host setting, for an address other than the plain base URL (a trailing "/",
    // another name of this machine, a closed port).
    void pointHost(const QString &key, const QString &address)
    {
        m_hosts.set(key, address);
        DeploymentConfig::setShared(m_hosts);
    }

private:
    DeploymentConfig m_previous;
    DeploymentConfig m_hosts;
};
