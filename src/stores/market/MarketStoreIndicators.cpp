/*
 * Applies moving average and indicator settings, each checked for validity, published and then
 * written as JSON. Invalid settings are dropped without a change or a write. The volume switch and
 * the main indicator choice edit a copy and pass it through setIndicators.
 */
#include "stores/market/MarketStore.h"

#include <algorithm>

namespace {

bool anyEnabled(const QList<MASetting> &lines)
{
    return std::any_of(lines.cbegin(), lines.cend(), [](const MASetting &slot) { return slot.enabled; });
}

} // namespace

void MarketStore::setMA(const QList<MASetting> &ma)
{
    if (!MASetting::valid(ma))
        return;
    m_changes.publish(m_maSettings, ma, &MarketStore::maSettingsChanged);
    writeJson(QStringLiteral("maSettings"), QJsonDocument(MASetting::toJson(m_maSettings)));
}

void MarketStore::setIndicators(const IndicatorSettings &settings)
{
    if (!settings.valid())
        return;
    m_changes.publish(m_indicatorSettings, settings, &MarketStore::indicatorSettingsChanged);
    writeJson(QStringLiteral("indicatorSettings"), QJsonDocument(m_indicatorSettings.toJson()));
}

void MarketStore::setChartVolume(bool on)
{
    IndicatorSettings settings = m_indicatorSettings;
    settings.volume = on;
    setIndicators(settings);
}

void MarketStore::selectMainIndicator(MainIndicator kind)
{
    const ChangeBatch batch(m_changes);
    IndicatorSettings settings = m_indicatorSettings;
    settings.mainIndicator = kind;
    settings.pureCandles = false;
    // Choosing a family with every line off would show nothing: switch on its first line.
    if (kind == MainIndicator::ma && !anyEnabled(m_maSettings)) {
        // The MA lines live in their own setting, so they go through setMA; the EMA lines are part
        // of `settings` and travel with the final setIndicators call. Both first() calls need a
        // list with at least one line.
        QList<MASetting> ma = m_maSettings;
        ma.first().enabled = true;
        setMA(ma);
    }
    if (kind == MainIndicator::ema && !anyEnabled(settings.ema))
        settings.ema.first().enabled = true;
    setIndicators(settings);
}
