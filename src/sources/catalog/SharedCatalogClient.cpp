/*
 * Keeps one verified catalog snapshot current from a remote manifest and file, and answers
 * directory queries from it. Construction takes the built-in snapshot and starts restoring the
 * saved copy; queries and refreshes wait for that to end. Overlapping refreshes share one outcome
 * and so one update. A downloaded file must pass verification on a worker thread and a date
 * comparison before it replaces the held state and is saved. Destruction cancels the life token,
 * which coroutines test after a suspension before they use members again.
 */
#include "sources/catalog/SharedCatalogClient.h"

#include "market/quotes/MarketError.h"
#include "platform/DeploymentConfig.h"
#include "platform/HttpSession.h"
#include "platform/JsonFields.h"
#include "platform/SettingsStore.h"
#include "platform/StrictBase64.h"
#include "platform/WorkerThread.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <algorithm>
#include <chrono>

using namespace std::chrono_literals;

namespace {

const QString savedKey = QStringLiteral("sharedCatalog.v1");
const QString unavailable = QStringLiteral("共享目录服务暂不可用");
constexpr qint64 maxObjectBytes = 20'000'000;

// A missing date counts as the most distant past, as std::optional orders it.
std::optional<QDateTime> dateOf(const std::optional<BundledCatalog> &snapshot)
{
    return snapshot ? snapshot->generatedDate() : std::nullopt;
}

// The file is kept byte for byte, in Base64 because JSON strings hold text, so the check at
// restore runs on exactly what was downloaded.
QByteArray encodeSaved(const SharedCatalogManifest &manifest, const QByteArray &data)
{
    const QJsonObject saved{{QStringLiteral("manifest"), manifest.toJson()},
                            {QStringLiteral("data"), QString::fromLatin1(data.toBase64())}};
    return QJsonDocument(saved).toJson(QJsonDocument::Compact);
}

struct Restored
{
    SharedCatalogManifest manifest;
    QByteArray data;
    BundledCatalog snapshot;
};

// The saved copy, verified again in full; none when any of it fails.
std::optional<Restored> verifySaved(const QByteArray &stored, const QString &key, const QDateTime &now)
{
    try {
        const QJsonDocument document = QJsonDocument::fromJson(stored);
        // Invalid JSON gives a null document, which fails here too, so no parse error needs to be
        // read.
        if (!document.isObject())
            return std::nullopt;
        const QJsonObject root = document.object();
        auto manifest = SharedCatalogManifest::fromJson(JsonFields::requireObject(root, QStringLiteral("manifest")));
        auto data = StrictBase64::decode(JsonFields::requireString(root, QStringLiteral("data")));
        if (!data)
            return std::nullopt;
        // Decoding reads both manifest and data, so it has to come before they are moved into the
        // result.
        BundledCatalog snapshot = manifest.decodeSnapshot(*data, key, now);
        return Restored{std::move(manifest), std::move(*data), std::move(snapshot)};
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

} // namespace

// A base address that fails the secure-address test is stored as empty. Updates then fail at their
// start, while a built-in or restored snapshot still answers queries.
SharedCatalogClient::SharedCatalogClient(SettingsStore &preferences, QString base, QString publicKey,
                                         std::optional<BundledCatalog> bundled, Fetch fetch, Clock clock)
    : m_preferences(preferences),
      m_base(DeploymentConfig::isSecureAddress(QUrl(base, QUrl::StrictMode)) ? std::move(base) : QString()),
      m_key(std::move(publicKey)), m_fetch(std::move(fetch)),
      m_clock(std::move(clock)), m_snapshot(std::move(bundled)), m_restored(SharedOutcome<void>::make())
{
    if (!m_fetch) {
        m_session = std::make_unique<HttpSession>();
        // The lambda borrows the session by raw pointer; the client owns both.
        m_fetch = [session = m_session.get()](QUrl url, CancelToken token) {
            return download(*session, std::move(url), std::move(token));
        };
    }
    // The task is not awaited: QCoro tasks start at once, and others learn of the end through
    // `m_restored`. Without a stored copy it is resolved here, or the first query would wait
    // forever.
    if (auto stored = m_preferences.data(savedKey))
        restore(std::move(*stored));
    else
        m_restored->resolve();
}

SharedCatalogClient::~SharedCatalogClient()
{
    // Cancelled before the outcomes fail, so that a coroutine resumed by them finds the token
    // already cancelled.
    m_life.cancel();
    // Waiters hold these outcomes; they leave with `Cancelled` instead of hanging.
    m_restored->fail(std::make_exception_ptr(Cancelled()));
    if (m_inFlight)
        m_inFlight->fail(std::make_exception_ptr(Cancelled()));
}

std::unique_ptr<SharedCatalogClient> SharedCatalogClient::deployed(SettingsStore &preferences)
{
    const DeploymentConfig &config = DeploymentConfig::shared();
    const QString host = config.baseAddress(QStringLiteral("sharedCatalogHost"));
    return std::make_unique<SharedCatalogClient>(
        preferences, host.isEmpty() ? QString() : host + QStringLiteral("/updates/catalog/"),
        config.value(QStringLiteral("sharedCatalogPublicKey")), BundledCatalog::bundled());
}

QCoro::Task<void> SharedCatalogClient::restore(QByteArray stored)
{
    // Token and outcome are held as locals because the client may be gone when the worker returns;
    // only after the token test are members used again.
    const CancelToken life = m_life.token();
    const auto gate = m_restored;
    // Up to 20 MB of digest, signature and JSON: never on the main thread.
    auto verify = [stored = std::move(stored), key = m_key, now = m_clock()] { return verifySaved(stored, key, now); };
    auto restored = co_await WorkerThread::run(std::move(verify));
    if (life.isCancelled())
        co_return;
    // A shared catalog older than the built-in one is never used.
    if (restored && restored->snapshot.generatedDate() >= dateOf(m_snapshot)) {
        // An equal date is accepted too. The manifest is then known, and an unchanged remote one
        // spares the download.
        m_saved = Saved{std::move(restored->manifest), std::move(restored->data)};
        m_snapshot = std::move(restored->snapshot);
    }
    // Resolved even when the copy was rejected: the outcome tells that the restore is over, not
    // that it succeeded.
    gate->resolve();
}

QCoro::Task<void> SharedCatalogClient::waitRestored(CancelToken token)
{
    // Taken before the wait, during which the client may be destroyed; the test after it throws
    // before the caller touches members.
    const CancelToken life = m_life.token();
    co_await m_restored->wait(token);
    life.throwIfCancelled();
}

QCoro::Task<BundledCatalog> SharedCatalogClient::refresh(bool force, CancelToken token)
{
    co_await waitRestored(token);
    // A call that finds an update running joins it, forced or not. The local copy keeps the
    // outcome alive once `runUpdate` has cleared the member.
    auto flight = m_inFlight;
    if (!flight) {
        // The held snapshot serves for one hour after a check: with a check at 10:00, a call at
        // 10:59 gets it and one at 11:00 starts an update.
        const QDateTime now = m_clock();
        // QCoro 0.8 moves from a non-const lvalue given to co_return: the held snapshot goes as const.
        if (!force && m_lastCheck && m_lastCheck->msecsTo(now) < 3'600'000 && m_snapshot)
            co_return std::as_const(*m_snapshot);
        // An update that fails at once has already cleared `m_inFlight` when this returns.
        flight = m_inFlight = SharedOutcome<BundledCatalog>::make();
        // The caller's token is not passed on, so a caller that gives up leaves the update running
        // for the others.
        runUpdate(flight);
    }
    co_return co_await flight->wait(token);
}

QCoro::Task<void> SharedCatalogClient::runUpdate(std::shared_ptr<SharedOutcome<BundledCatalog>> flight)
{
    const CancelToken life = m_life.token();
    try {
        flight->resolve(co_await update(life));
    } catch (...) {
        flight->fail(std::current_exception());
    }
    // The token comes first, since after cancellation `m_inFlight` may no longer exist; the
    // comparison limits the reset to this run's own outcome.
    if (!life.isCancelled() && m_inFlight == flight)
        m_inFlight.reset();
}

QCoro::Task<BundledCatalog> SharedCatalogClient::update(CancelToken life)
{
    if (m_base.isEmpty())
        throw MarketError(unavailable);

    const QUrl manifestAddress(m_base + QStringLiteral("manifest.json"));
    const QByteArray manifestBytes = co_await m_fetch(manifestAddress, life);
    life.throwIfCancelled();
    const SharedCatalogManifest manifest = SharedCatalogManifest::decode(manifestBytes);
    // Comes before the manifest's file name is used to build an address.
    manifest.validate();
    // An unchanged manifest counts as a successful check and restarts the hour without fetching
    // the file.
    if (m_saved && m_saved->manifest == manifest && m_snapshot) {
        m_lastCheck = m_clock();
        co_return std::as_const(*m_snapshot);
    }

    const QUrl fileAddress(m_base + manifest.file);
    const QByteArray file = co_await m_fetch(fileAddress, life);
    life.throwIfCancelled();
    struct Verified
    {
        BundledCatalog snapshot;
        QByteArray encoded;
    };
    // The worker gets copies, key and time included, and does not touch the client. The saved form
    // is built there as well, since Base64 turns 20 MB into about 27 MB.
    auto verify = [manifest, file, key = m_key, now = m_clock()] {
        BundledCatalog snapshot = manifest.decodeSnapshot(file, key, now);
        return Verified{std::move(snapshot), encodeSaved(manifest, file)};
    };
    Verified verified = co_await WorkerThread::run(std::move(verify));
    life.throwIfCancelled();

    // An older snapshot is refused before anything is stored. `m_lastCheck` stays as it was, so a
    // failed update does not count as a check.
    if (verified.snapshot.generatedDate() < dateOf(m_snapshot))
        throw MarketError(QStringLiteral("共享目录版本较旧，等待新目录"));
    // A copy that cannot be written only costs the restore at the next start.
    m_preferences.set(savedKey, verified.encoded);
    // No suspension lies between these assignments, so other coroutines on this thread see
    // manifest, snapshot and check time change together.
    m_saved = Saved{manifest, file};
    m_snapshot = verified.snapshot;
    m_lastCheck = m_clock();
    co_return std::move(verified.snapshot);
}

QCoro::Task<BundledCatalog> SharedCatalogClient::available(CancelToken token)
{
    co_await waitRestored(token);
    // Any held snapshot will do, whatever its age; only without one does a query cause a download.
    if (m_snapshot)
        co_return std::as_const(*m_snapshot);
    co_return co_await refresh(false, token);
}

QCoro::Task<QList<CatalogJob>> SharedCatalogClient::jobs(CancelToken token)
{
    static const QRegularExpression decoration(QStringLiteral("[0-9]+|连续|主力|合约"));
    const BundledCatalog snapshot = co_await available(token);
    QList<CatalogJob> list;
    for (auto it = snapshot.groups.cbegin(); it != snapshot.groups.cend(); ++it) {
        if (!it.key().endsWith(QLatin1StringView("_qh")) || it->isEmpty())
            continue;
        // The first entry speaks for its directory. Its name loses digits and the contract words,
        // so "螺纹钢2410" and "螺纹钢连续" both give "螺纹钢".
        const CatalogEntry &first = it->constFirst();
        list.append(CatalogJob{it.key(), first.market, true, QString(first.instrument.name).remove(decoration)});
    }
    co_return list;
}

QCoro::Task<QList<CatalogEntry>> SharedCatalogClient::rows(CatalogJob job, CancelToken token)
{
    const BundledCatalog snapshot = co_await available(token);
    const QList<CatalogEntry> entries = snapshot.groups.value(job.node);
    // An unknown node and an empty one look the same here, as `value` gives an empty list for a
    // missing key.
    if (entries.isEmpty())
        throw MarketError(QStringLiteral("共享目录暂无该品种"));
    co_return entries;
}

QCoro::Task<QByteArray> SharedCatalogClient::download(HttpSession &session, QUrl url, CancelToken token)
{
    HttpRequest request;
    request.url = std::move(url);
    request.headers = {{QByteArrayLiteral("Cache-Control"), QByteArrayLiteral("no-cache")}};
    // 20 s without data ends a request; 45 s end it in any case.
    request.timeout = 20s;
    request.transferLimit = 45s;
    request.followRedirects = false;
    request.maxBodyBytes = maxObjectBytes;

    HttpResponse response;
    try {
        response = co_await session.get(std::move(request), token);
    } catch (const NetworkError &error) {
        // An oversized body gets the message of an unavailable service; other network errors go on
        // unchanged.
        if (error.tooLarge())
            throw MarketError(unavailable);
        throw;
    }
    // Other success codes are refused as well: a 206, for example, carries only part of a file.
    if (response.status != 200)
        throw MarketError(unavailable);
    co_return std::move(response.body);
}
