/*
 * Builds the main-contract window's labels, tooltips and accessible names from catalog entries,
 * and names the choices of its exchange filter.
 */
#include "views/contracts/MainContractTexts.h"

#include "views/theme/CatalogDateLine.h"

namespace MainContractTexts {

const QStringList &exchanges()
{
    // Built on the first call and shared afterwards. The first label comes from allExchanges(),
    // the same text the window state compares its filter with to let every market through, so the
    // two must stay equal.
    static const QStringList labels{allExchanges(),           QStringLiteral("上期所"), QStringLiteral("能源中心"),
                                    QStringLiteral("大商所"), QStringLiteral("郑商所"), QStringLiteral("中金所"),
                                    QStringLiteral("广期所")};
    return labels;
}

QString allExchanges()
{
    return QStringLiteral("全部交易所");
}

QString rowToolTip(const CatalogEntry &entry, bool unverified)
{
    QString text = entry.instrument.name + QStringLiteral(" · ") + entry.instrument.code();
    if (unverified)
        text += QStringLiteral(" · 目录待更新");
    return text;
}

QString handleAccessibleName(const Instrument &instrument)
{
    return QStringLiteral("拖动排序 ") + instrument.code();
}

std::optional<QString> updatedLine(const std::optional<QDateTime> &updated)
{
    return catalogDateLine(QStringLiteral("目录更新"), updated);
}

} // namespace MainContractTexts
