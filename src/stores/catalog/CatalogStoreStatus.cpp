/*
 * Turns the failures kept per key into what the user reads about catalog updates. recordFailure
 * only fills the map; publishErrors then copies its texts into m_errors, which statusMessage
 * counts, so recorded failures reach the status line only after a publishErrors call.
 * productFailure reads the map directly and sees a new failure at once.
 */
#include "stores/catalog/CatalogStore.h"

#include "platform/FailureText.h"
#include "stores/contracts/ProductContracts.h"

std::optional<QString> CatalogStore::statusMessage() const
{
    if (m_errors.isEmpty())
        return std::nullopt;
    const QString count = QString::number(m_errors.size());
    if (m_loading)
        return QStringLiteral("目录更新失败 · 正在重试（") + count + QStringLiteral(" 项）");
    const QString failed = QStringLiteral("目录更新失败（") + count + QStringLiteral(" 项）");
    if (!m_retryAt)
        return failed + QStringLiteral(" · 等待重试");
    return failed + QStringLiteral(" · 自动重试 ") + m_retryAt->toLocalTime().toString(QStringLiteral("HH:mm:ss"));
}

std::optional<QString> CatalogStore::productFailure(const Instrument &instrument) const
{
    const auto product = ProductContracts::prefix(instrument);
    if (!product)
        return std::nullopt;
    const auto found = m_failureMessages.constFind(QStringLiteral("product:") + *product);
    if (found == m_failureMessages.cend())
        return std::nullopt;
    return *found;
}

void CatalogStore::publishErrors()
{
    // The map's own order is the key order: "product:…" comes before "shared".
    QStringList texts = m_failureMessages.values();
    if (texts != m_errors)
        publish(m_errors, std::move(texts), &CatalogStore::errorsChanged);
    // While a refresh runs, its end decides about retries.
    if (m_errors.isEmpty() && !m_loading) {
        // Retry, time and count are cleared together, so a later failure starts from zero and
        // shows no old time.
        cancelRetry();
        setRetryAt(std::nullopt);
        m_retryFailures = 0;
    }
}

void CatalogStore::recordFailure(const QString &key, const QString &prefix, const std::exception_ptr &error)
{
    // A second failure under the same key replaces the first, so it counts once.
    m_failureMessages.insert(key, prefix + failureText(error));
}

