/*
 * Supplies the fixed directory tables and turns a directory's JSON list into catalog entries. A
 * job carries the node, the market label and whether it is a futures directory; the row reader
 * uses the last two to shape symbols and choose the kind. The shipped ETF list goes through the
 * same reader with the ETF job. Tables and the ETF list are statics built on first use and handed
 * out by reference.
 */
#include "sources/catalog/CatalogService.h"

#include "market/quotes/MarketError.h"
#include "platform/JsonFields.h"
#include "sources/catalog/BundledList.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QRegularExpression>
#include <algorithm>

namespace CatalogService {

const QStringList &markets()
{
    static const QStringList labels{
        QStringLiteral("海外期货"), QStringLiteral("海外股票"), QStringLiteral("海外指数"),
        QStringLiteral("上期所"),   QStringLiteral("能源中心"), QStringLiteral("大商所"),
        QStringLiteral("郑商所"),   QStringLiteral("中金所"),   QStringLiteral("广期所"),
        QStringLiteral("沪市 A 股"), QStringLiteral("深市 A 股"), QStringLiteral("北交所"),
        QStringLiteral("ETF"),      QStringLiteral("指数"),
    };
    return labels;
}

const CatalogJob &etfJob()
{
    static const CatalogJob job{QStringLiteral("etf_hq_fund"), QStringLiteral("ETF"), false, std::nullopt};
    return job;
}

const QList<CatalogJob> &stockJobs()
{
    static const QList<CatalogJob> jobs{
        {QStringLiteral("sh_a"), QStringLiteral("沪市 A 股"), false, std::nullopt},
        {QStringLiteral("sz_a"), QStringLiteral("深市 A 股"), false, std::nullopt},
        {QStringLiteral("hs_bjs"), QStringLiteral("北交所"), false, std::nullopt},
        {QStringLiteral("hs_s"), QStringLiteral("指数"), false, std::nullopt},
    };
    return jobs;
}

namespace {

// For futures the code decides: "RB0", letters and a single closing 0, is a continuous contract,
// while "RB2410" is a month contract. Otherwise the job's market decides, and the index and ETF
// labels serve as the kind themselves.
QString kindOf(const QString &code, const CatalogJob &job)
{
    static const QRegularExpression continuous(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z]+0")));
    if (job.future)
        return continuous.match(code).hasMatch() ? QStringLiteral("主力连续") : QStringLiteral("月份合约");
    if (job.market == u"指数" || job.market == u"ETF")
        return job.market;
    return QStringLiteral("股票");
}

} // namespace

QList<CatalogEntry> rows(const QByteArray &data, const CatalogJob &job)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError)
        throw JsonDecodeError(error.errorString());
    const MarketError malformed(QStringLiteral("目录返回格式异常"));
    if (!document.isArray())
        throw malformed;
    const QJsonArray array = document.array();
    // The whole array is checked before any row is read, so one element that is no object fails
    // the list, whereas an object with unusable fields is merely skipped below.
    if (!std::all_of(array.begin(), array.end(), [](const QJsonValue &row) { return row.isObject(); }))
        throw malformed;

    QList<CatalogEntry> result;
    result.reserve(array.size());
    for (const QJsonValue &element : array) {
        const QJsonObject row = element.toObject();
        const QJsonValue code = row.value(QLatin1StringView("symbol"));
        const QJsonValue name = row.value(QLatin1StringView("name"));
        if (!code.isString() || !name.isString() || name.toString().isEmpty())
            continue;
        // A futures code "rb0" becomes "nf_RB0", a stock code "SH600000" becomes "sh600000". The
        // normalization test comes after this, so the case of the source never costs a row.
        const QString symbol =
            job.future ? QStringLiteral("nf_") + code.toString().toUpper() : code.toString().toLower();
        if (Instrument::normalized(symbol) != symbol)
            continue;
        // The kind is read from the raw code, as the "nf_" prefix would keep the continuous
        // pattern from matching; the pattern accepts both cases.
        result.append(CatalogEntry{Instrument{symbol, name.toString()}, job.market, kindOf(code.toString(), job),
                                   std::nullopt});
    }
    return result;
}

QList<CatalogEntry> readETFs(const QString &path)
{
    return readBundledList(path, [](const QByteArray &data) { return rows(data, etfJob()); });
}

const QList<CatalogEntry> &bundledETFs()
{
    // An empty list from a failed read is kept too; the file is not tried again.
    static const QList<CatalogEntry> list = readETFs(QStringLiteral(":/ETFs.json"));
    return list;
}

} // namespace CatalogService
