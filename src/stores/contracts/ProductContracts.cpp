#include "stores/contracts/ProductContracts.h"

#include "market/quotes/MarketError.h"
#include "market/sessions/MainContractResolver.h"

#include <QRegularExpression>
#include <algorithm>

std::optional<QString> ProductContracts::prefix(const Instrument &instrument)
{
    static const QRegularExpression continuous(QRegularExpression::anchoredPattern(QStringLiteral("[A-Z]{1,3}0")));
    if (!instrument.symbol.startsWith(QLatin1StringView("nf_")))
        return std::nullopt;
    const QString code = instrument.code();
    if (MainContractResolver::isDeliveryCode(code) || continuous.match(code).hasMatch())
        return MainContractResolver::prefix(code);
    return std::nullopt;
}

QCoro::Task<ProductContracts::Directory> ProductContracts::load(Instrument instrument, QList<CatalogJob> jobs,
                                                                std::optional<QString> preferredNode, Fetch fetch,
                                                                CancelToken token)
{
    const auto product = prefix(instrument);
    if (!product)
        throw MarketError(QStringLiteral("该品种不支持月份合约目录"));

    QList<CatalogJob> order;
    for (const CatalogJob &job : jobs)
        if (job.future)
            order.append(job);
    if (preferredNode) {
        const auto preferred = std::find_if(order.begin(), order.end(),
                                            [&](const CatalogJob &job) { return job.node == *preferredNode; });
        if (preferred != order.end())
            std::rotate(order.begin(), preferred, preferred + 1);
    }

    for (const CatalogJob &job : order) {
        QList<CatalogEntry> rows;
        try {
            rows = co_await fetch(job, token);
        } catch (const Cancelled &) {
            throw;
        } catch (...) {
            token.throwIfCancelled();
            continue;
        }
        token.throwIfCancelled();
        const bool lists = std::any_of(rows.cbegin(), rows.cend(),
                                       [&](const CatalogEntry &row) { return prefix(row.instrument) == product; });
        if (lists)
            co_return Directory{job, std::move(rows)};
    }
    throw MarketError(QStringLiteral("未能获取 ") + *product + QStringLiteral(" 月份合约目录"));
}
