/*
 * Turns the state of the month-contract window and its quotes into the texts shown in its title,
 * footer, cells and tooltips. Each function depends only on its arguments, and missing quotes or
 * products get a placeholder, so callers can pass what they have.
 */
#include "views/contracts/ProductComparisonTexts.h"

#include "market/theme/FixedPoint.h"
#include "market/theme/QuantityFormat.h"

namespace ProductComparisonTexts {

QString title(const QString &prefix)
{
    return prefix.isEmpty() ? QStringLiteral("同品种对比") : prefix + QStringLiteral(" · 全部合约");
}

QString count(qsizetype rows)
{
    return QString::number(rows) + QStringLiteral(" 个合约");
}

QString basis(const std::optional<Instrument> &product)
{
    const QString none = QStringLiteral("—");
    return QStringLiteral("对比基准：") + (product ? product->name : none) + QStringLiteral(" · ")
           + (product ? product->code() : none);
}

// Having no product is tested first, so the hint to open one wins even while loading is reported.
QString emptyText(bool hasProduct, bool loadingProduct)
{
    if (!hasProduct)
        return QStringLiteral("从期货合约详情打开同品种对比");
    return loadingProduct ? QStringLiteral("正在加载合约目录…") : QStringLiteral("暂无可用月份合约");
}

// Loading wins over a failure: during a retry the footer shows progress and not the earlier error.
QString status(bool loadingProduct, bool failed)
{
    if (loadingProduct)
        return QStringLiteral("正在更新月份合约…");
    return failed ? QStringLiteral("月份目录更新失败 · 自动重试") : QStringLiteral("Orvel当前可用月份合约");
}

QString changeNote(ChangeBasis basis)
{
    return QStringLiteral("涨跌幅较") + ChangeBases::rawValue(basis) + QStringLiteral(" · 以行情时间为准");
}

QString priceToolTip(const std::optional<Quote> &quote, bool failed)
{
    return (failed ? QStringLiteral("更新失败 · 上次行情：") : QStringLiteral("行情时间："))
           + (quote ? quote->stamp : QStringLiteral("等待行情"));
}

QString volume(const std::optional<Quote> &quote)
{
    // The volume is a plain number in the quote and must be wrapped, so that a missing quote stays
    // distinct from a volume of 0. The interest below is optional already and passes through.
    return quantity(quote ? std::optional(quote->volume) : std::nullopt);
}

QString interest(const std::optional<Quote> &quote)
{
    return quantity(quote ? quote->interest : std::nullopt);
}

QString activityToolTip()
{
    return QStringLiteral("上：成交量 / 手\n下：持仓量 / 手");
}

QString spread(const std::optional<Quote> &row, const std::optional<Quote> &source)
{
    if (!row || !source || !row->validPrice() || !source->validPrice())
        return QStringLiteral("—");
    // printf's "%+.2f": a sign always, the one of the rounded text.
    const QString text = fixedPoint(row->last - source->last, 2);
    // A last price of 3512.5 against 3500 gives "+12.50", the reverse "-12.50", and equal prices
    // "+0.00".
    return text.startsWith(u'-') ? text : u'+' + text;
}

} // namespace ProductComparisonTexts
