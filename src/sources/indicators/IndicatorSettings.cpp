/*
 * Checks chart settings, derives the indicator in force and converts the settings to and from
 * JSON. Reading checks types but not ranges, so settings that were read successfully can still
 * fail valid(). The derived indicator depends on the MA slots too, which are passed in because
 * they are not part of these settings.
 */
#include "sources/indicators/IndicatorSettings.h"

#include "platform/JsonFields.h"

#include <algorithm>

namespace {

// Written so that NaN fails.
bool within(double value, double low, double high)
{
    // Infinities fail as well, because both limits passed in are finite.
    return value >= low && value <= high;
}

bool anyEnabled(const QList<MASetting> &list)
{
    return std::any_of(list.cbegin(), list.cend(), [](const MASetting &slot) { return slot.enabled; });
}

} // namespace

bool IndicatorSettings::valid() const
{
    return MASetting::valid(ema) && bollingerPeriod >= 2 && bollingerPeriod <= 250
        && within(bollingerMultiplier, 0.1, 10.0) && within(lineWidth, 0.5, 3.0);
}

MainIndicator IndicatorSettings::selection(const QList<MASetting> &ma) const
{
    // An explicit choice wins over every flag below, including pureCandles.
    if (mainIndicator)
        return *mainIndicator;
    if (pureCandles)
        return MainIndicator::none;
    // Without a choice, the enabled families decide. One enabled MA slot alone gives ma; the same
    // slot together with bollinger makes two families and gives custom; two enabled MA slots still
    // count as one family.
    QList<MainIndicator> wanted;
    if (anyEnabled(ma))
        wanted.append(MainIndicator::ma);
    if (anyEnabled(ema))
        wanted.append(MainIndicator::ema);
    if (bollinger)
        wanted.append(MainIndicator::boll);
    if (wanted.isEmpty())
        return MainIndicator::none;
    return wanted.size() == 1 ? wanted.first() : MainIndicator::custom;
}

QJsonObject IndicatorSettings::toJson() const
{
    QJsonObject object{
        {QStringLiteral("pureCandles"), pureCandles},
        {QStringLiteral("volume"), volume},
        {QStringLiteral("ema"), MASetting::toJson(ema)},
        {QStringLiteral("bollinger"), bollinger},
        {QStringLiteral("bollingerPeriod"), bollingerPeriod},
        {QStringLiteral("bollingerMultiplier"), bollingerMultiplier},
        {QStringLiteral("bandFill"), bandFill},
        {QStringLiteral("lineWidth"), lineWidth},
    };
    // Leaving the key out keeps "no choice" distinct from an explicit none, which has a raw value
    // of its own and would override the flags when read back.
    if (mainIndicator)
        object.insert(QStringLiteral("mainIndicator"), MainIndicators::rawValue(*mainIndicator));
    return object;
}

IndicatorSettings IndicatorSettings::fromJson(const QJsonObject &object)
{
    IndicatorSettings settings;
    if (const auto raw = JsonFields::optionalString(object, QStringLiteral("mainIndicator"))) {
        settings.mainIndicator = MainIndicators::fromRawValue(*raw);
        // An unknown text also comes back without a value; unless it threw here, it would pass for
        // "no choice" and the flags would silently decide.
        if (!settings.mainIndicator)
            throw JsonDecodeError(QStringLiteral("unknown main indicator \"%1\"").arg(*raw));
    }
    settings.pureCandles = JsonFields::requireBool(object, QStringLiteral("pureCandles"));
    settings.volume = JsonFields::requireBool(object, QStringLiteral("volume"));
    const QJsonValue ema = object.value(QStringLiteral("ema"));
    // Checked by hand because toArray() turns a missing or mistyped value into an empty array,
    // which would hide the error.
    if (!ema.isArray())
        throw JsonDecodeError(QStringLiteral("key \"ema\" is missing or not an array"));
    settings.ema = MASetting::fromJson(ema.toArray());
    settings.bollinger = JsonFields::requireBool(object, QStringLiteral("bollinger"));
    settings.bollingerPeriod = JsonFields::requireInteger(object, QStringLiteral("bollingerPeriod"));
    settings.bollingerMultiplier = JsonFields::requireDouble(object, QStringLiteral("bollingerMultiplier"));
    settings.bandFill = JsonFields::requireBool(object, QStringLiteral("bandFill"));
    settings.lineWidth = JsonFields::requireDouble(object, QStringLiteral("lineWidth"));
    return settings;
}
