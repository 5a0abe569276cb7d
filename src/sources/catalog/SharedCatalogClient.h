#pragma once

#include "market/instruments/CatalogEntry.h"
#include "market/instruments/CatalogJob.h"
#include "platform/Cancellation.h"
#include "platform/Clock.h"
#include "platform/SharedOutcome.h"
#include "sources/catalog/BundledCatalog.h"
#include "sources/catalog/SharedCatalogManifest.h"

#include <QByteArray>
#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

class HttpSession;
class SettingsStore;

// Fetches, verifies, keeps and serves the shared catalog. It holds one snapshot: the
// newest verified shared catalog it has seen, else the built-in one, and never replaces
// it by an older one. At most one update runs; further refreshes join it, and a caller
// that leaves does not stop it. Verification runs on a worker thread; state changes only
// on the main thread. Destroying the client cancels its work.
class SharedCatalogClient
{
public:
    using Fetch = std::function<QCoro::Task<QByteArray>(QUrl, CancelToken)>;

    // `base` is the catalog folder ending in "/updates/catalog/", empty when none is set (an
    // address that is no https, nor http to this machine, counts as none);
    // `publicKey` the publisher's Ed25519 key in Base64. Without `fetch`, objects are
    // downloaded with `download`. The saved copy under "sharedCatalog.v1" is verified
    // again in the background; every entry point waits for that first.
    SharedCatalogClient(SettingsStore &preferences, QString base, QString publicKey,
                        std::optional<BundledCatalog> bundled, Fetch fetch = {}, Clock clock = systemClock());
    ~SharedCatalogClient();
    SharedCatalogClient(const SharedCatalogClient &) = delete;
    SharedCatalogClient &operator=(const SharedCatalogClient &) = delete;

    // The client of the deployment: its "sharedCatalogHost" and "sharedCatalogPublicKey"
    // and the built-in snapshot.
    static std::unique_ptr<SharedCatalogClient> deployed(SettingsStore &preferences);

    // Both a catalog address and a publisher key are set: without either, no update can succeed.
    bool configured() const { return !m_base.isEmpty() && !m_key.isEmpty(); }

    // A shared catalog that passed every check, after making sure it is current. Unforced,
    // it asks nothing within 3600 s of the last successful update. Failures leave the
    // client unchanged: "共享目录服务暂不可用", the manifest's and the file's checks,
    // "共享目录版本较旧，等待新目录", transport errors.
    QCoro::Task<BundledCatalog> refresh(bool force, CancelToken token);
    // The held snapshot at once; an unforced refresh when none is held.
    QCoro::Task<BundledCatalog> available(CancelToken token);
    // One futures job per "_qh" node, in node order.
    QCoro::Task<QList<CatalogJob>> jobs(CancelToken token);
    // The entries of the job's node; MarketError "共享目录暂无该品种" when the node is missing.
    QCoro::Task<QList<CatalogEntry>> rows(CatalogJob job, CancelToken token);

    // One object of the shared catalog: status 200 only (a redirect is refused, not
    // followed), at most 20,000,000 bytes, else MarketError "共享目录服务暂不可用".
    // Transport errors and cancellation pass unchanged.
    static QCoro::Task<QByteArray> download(HttpSession &session, QUrl url, CancelToken token);

private:
    struct Saved
    {
        SharedCatalogManifest manifest;
        QByteArray data;
    };

    QCoro::Task<void> restore(QByteArray stored);
    QCoro::Task<void> waitRestored(CancelToken token);
    QCoro::Task<void> runUpdate(std::shared_ptr<SharedOutcome<BundledCatalog>> flight);
    QCoro::Task<BundledCatalog> update(CancelToken life);

    SettingsStore &m_preferences;
    QString m_base;
    QString m_key;
    Fetch m_fetch;
    Clock m_clock;
    std::unique_ptr<HttpSession> m_session;

    std::optional<Saved> m_saved;
    std::optional<BundledCatalog> m_snapshot;
    std::shared_ptr<SharedOutcome<BundledCatalog>> m_inFlight;
    std::optional<QDateTime> m_lastCheck;

    std::shared_ptr<SharedOutcome<void>> m_restored;
    // Fires when the client goes: work still running then never touches it again.
    CancelSource m_life;
};
