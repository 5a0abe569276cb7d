#pragma once

#include <QHashFunctions>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

// A tradable thing: the quote service's symbol and a display name. Everything
// market-specific follows from the symbol's prefix.
struct Instrument
{
    QString symbol;
    QString name;

    QString id() const { return symbol; }

    // Market label: "海外期货", "海外指数", "美股", "港股", "指数", "ETF", "证券行情",
    // or for domestic futures "主力连续" / "期货合约".
    QString category() const;
    // The code shown to the user (SH600519, HK00700, BRK.B, AU0, CL).
    QString code() const;
    int priceDecimals() const;
    bool isIndex() const;
    bool isETF() const;
    bool future() const;
    bool usesStockAdjustment() const;
    // "美股" or "港股" for the capsule beside foreign stock names.
    std::optional<QString> stockMarketTag() const;

    bool overseas() const;
    bool usMarket() const;
    bool usIndex() const;
    bool usStock() const;
    bool hkStock() const;
    bool foreignStock() const;
    bool supplementalIndex() const;
    // The last five characters, whatever the market.
    QString hkCode() const;
    QString quoteSource() const;

    // The built-in watch list of a fresh installation.
    static const QList<Instrument> &defaults();

    // The stored symbol for what a user typed; none when nothing fits.
    static std::optional<QString> normalized(QStringView input);

    // {"symbol", "name"}; the form other stores keep, so it must not change.
    QJsonObject toJson() const;
    // Throws JsonDecodeError when a key is missing or not text.
    static Instrument fromJson(const QJsonObject &object);

    bool operator==(const Instrument &) const = default;
};

inline size_t qHash(const Instrument &instrument, size_t seed = 0)
{
    return qHashMulti(seed, instrument.symbol, instrument.name);
}
