/*
 * Builds the JSON text of a synthetic catalog from a fixed seed. One generator state runs through
 * the Shanghai and Shenzhen names in loop order, so repeated runs yield the same rows and only the
 * time stamp differs. US rows take their names from their tickers and leave the generator alone.
 */
#pragma once

#include "platform/ReferenceDate.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

// A large saved catalog for measuring searches and passes over it. Header-only: the
// benchmarks use it.

inline QString chineseName(quint32 &seed)
{
    static const QString pool = QStringLiteral("中国平安银行科技电力能源汽车医药集团控股股份实业发展建设"
                                               "华东南北新材料信息通讯证券保险重庆长江城市环境化工钢铁"
                                               "有色金融地产食品饮料家电机械设备航空港口物流");
    // Relies on unsigned wraparound modulo 2^32. The callers use the upper 16 bits, because the
    // low bits of such a generator repeat after short cycles.
    const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    QString text;
    const int length = 3 + int(next() >> 16) % 4;
    for (int k = 0; k < length; ++k)
        text += pool[int(next() >> 16) % pool.size()];
    return text;
}

// A saved shared catalog of 30,000 rows named by 3 to 6 characters common in company names.
inline QByteArray largeCatalogCache(bool shared)
{
    quint32 seed = 12345;
    const auto name = [&] { return chineseName(seed); };
    const auto row = [](const QString &symbol, const QString &text, const QString &market) {
        return QJsonObject{{"instrument", QJsonObject{{"symbol", symbol}, {"name", text}}},
                           {"market", market},
                           {"kind", "股票"}};
    };
    QJsonArray shanghai, shenzhen, us;
    for (int i = 0; i < 10'000; ++i) {
        shanghai.append(row(QStringLiteral("sh%1").arg(600000 + i), name(), "沪市 A 股"));
        shenzhen.append(row(QStringLiteral("sz%1").arg(i + 1, 6, 10, QChar(u'0')), name(), "深市 A 股"));
        QString ticker;
        // Writes i as four base-26 digits, last digit first: 27 gives b, b, a, a and so "aabb".
        // Four letters allow 456,976 tickers, so the 10,000 rows stay distinct.
        for (int k = 0, v = i; k < 4; ++k, v /= 26)
            ticker.prepend(QChar(u'a' + v % 26));
        us.append(row(QStringLiteral("gb_") + ticker, ticker.toUpper(), "美股"));
    }
    QJsonObject root{{"groups", QJsonObject{{"sh_a", shanghai}, {"sz_a", shenzhen}, {"us_stocks", us}}},
                     {"updated", ReferenceDate::seconds(QDateTime::currentDateTimeUtc())}};
    if (shared)
        root.insert("source", "oss");
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}
