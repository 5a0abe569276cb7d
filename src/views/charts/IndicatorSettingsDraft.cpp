/*
 * Holds the indicator settings as editable text and switches until they are applied. load() fills
 * the fields from the store or the defaults, and averages() and settings() parse them back, giving
 * nothing if a part is unreadable or invalid. The enabled-state queries follow from selected(),
 * and apply() writes to the store only when everything parses. The store is held by reference and
 * must outlive the draft.
 */
#include "views/charts/IndicatorSettingsDraft.h"

#include "stores/market/MarketStore.h"

#include <algorithm>
#include <charconv>

namespace {

// Tabs and Unicode space separators count, among them the no-break and the ideographic space; line
// breaks do not.
bool isEdgeSpace(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

} // namespace

IndicatorSettingsDraft::IndicatorSettingsDraft(MarketStore &store)
    : m_store(store)
{
    load(store.maSettings(), store.indicatorSettings());
}

void IndicatorSettingsDraft::load(const QList<MASetting> &ma, const IndicatorSettings &settings)
{
    const auto fill = [](const QList<MASetting> &list, Texts &texts, Switches &switches) {
        // A list shorter than lineCount leaves the remaining texts empty and switched off, and
        // entries beyond lineCount are ignored. An empty text does not parse, so the draft stays
        // invalid until it is filled.
        for (int i = 0; i < lineCount; ++i) {
            texts[std::size_t(i)] = i < list.size() ? QString::number(list[i].period) : QString();
            switches[std::size_t(i)] = i < list.size() && list[i].enabled;
        }
    };
    fill(ma, periods, enabled);
    fill(settings.ema, emaPeriods, emaEnabled);
    draft = settings;
    // Stores the selection worked out from the loaded averages, which may differ from the raw
    // field just copied.
    draft.mainIndicator = settings.selection(ma);
    draft.pureCandles = false;
    bollPeriod = QString::number(settings.bollingerPeriod);
    bollMultiplier = shortestText(settings.bollingerMultiplier);
}

void IndicatorSettingsDraft::reset()
{
    load(MASetting::defaults(), IndicatorSettings::defaults());
}

void IndicatorSettingsDraft::choose(MainIndicator indicator)
{
    draft.mainIndicator = indicator;
    draft.pureCandles = false;
    const auto none = [](const Switches &switches) {
        return std::none_of(switches.cbegin(), switches.cend(), [](bool on) { return on; });
    };
    // Picking an average type with all its lines off would select nothing to draw, so the first
    // line is switched on. Lines already on are left alone.
    if (indicator == MainIndicator::ma && none(enabled))
        enabled[0] = true;
    if (indicator == MainIndicator::ema && none(emaEnabled))
        emaEnabled[0] = true;
}

std::optional<QList<MASetting>> IndicatorSettingsDraft::averages(const Texts &texts, const Switches &switches)
{
    QList<MASetting> result;
    // An unreadable text is skipped, which leaves the list short and makes the count check below
    // reject the whole set. Positions and switches therefore line up whenever the check passes.
    for (const QString &text : texts)
        if (const std::optional<qint64> value = readInteger(trimmedSpaces(text)))
            result.append({result.size(), *value, false});
    if (result.size() != lineCount)
        return std::nullopt;
    for (int i = 0; i < lineCount; ++i)
        result[i].enabled = switches[std::size_t(i)];
    if (!MASetting::valid(result))
        return std::nullopt;
    return result;
}

std::optional<IndicatorSettings> IndicatorSettingsDraft::settings() const
{
    const std::optional<QList<MASetting>> ema = averages(emaPeriods, emaEnabled);
    const std::optional<qint64> period = readInteger(bollPeriod);
    const std::optional<double> multiplier = readDecimal(bollMultiplier);
    if (!ema || !period || !multiplier)
        return std::nullopt;
    // Starting from the draft keeps the fields that have no text of their own, such as the main
    // indicator and the band switches.
    IndicatorSettings candidate = draft;
    candidate.ema = *ema;
    candidate.bollingerPeriod = *period;
    candidate.bollingerMultiplier = *multiplier;
    if (!candidate.valid())
        return std::nullopt;
    return candidate;
}

MainIndicator IndicatorSettingsDraft::selected() const
{
    // While the average texts do not parse, the store's averages stand in, so the editors keep a
    // definite selection during typing.
    return draft.selection(averages(periods, enabled).value_or(m_store.maSettings()));
}

bool IndicatorSettingsDraft::valid() const
{
    return averages(periods, enabled).has_value() && settings().has_value();
}

bool IndicatorSettingsDraft::maEditorEnabled() const
{
    const MainIndicator s = selected();
    return s == MainIndicator::ma || s == MainIndicator::custom;
}

bool IndicatorSettingsDraft::emaEditorEnabled() const
{
    const MainIndicator s = selected();
    return s == MainIndicator::ema || s == MainIndicator::custom;
}

bool IndicatorSettingsDraft::bollingerEnabled() const
{
    const MainIndicator s = selected();
    return s == MainIndicator::boll || s == MainIndicator::custom;
}

bool IndicatorSettingsDraft::bollingerCheckable() const
{
    // Only the custom selection makes the band optional; under boll it is the selection itself.
    return selected() == MainIndicator::custom;
}

bool IndicatorSettingsDraft::bandFillEnabled() const
{
    // Under custom the fill also needs the band switched on, while under boll the switch is not
    // consulted.
    return bollingerEnabled() && (selected() == MainIndicator::boll || draft.bollinger);
}

QString IndicatorSettingsDraft::footer() const
{
    return valid() ? QStringLiteral("应用于所有 K 线图 · 周期以当前 K 线根数计算")
                   : QStringLiteral("均线周期 1–250，同类启用周期不能重复；BOLL 周期 2–250，倍数 0.1–10");
}

bool IndicatorSettingsDraft::apply()
{
    // Both parts are parsed before the first write, so a failure in either leaves the store
    // untouched.
    const std::optional<QList<MASetting>> ma = averages(periods, enabled);
    std::optional<IndicatorSettings> next = settings();
    if (!ma || !next)
        return false;
    // The volume menu owns the volume flag; whatever it says now stands.
    next->volume = m_store.indicatorSettings().volume;
    m_store.setMA(*ma);
    m_store.setIndicators(*next);
    return true;
}

std::optional<qint64> IndicatorSettingsDraft::readInteger(const QString &text)
{
    // One sign is allowed and at least one digit must follow, so "+", "-" and "+-5" all fail.
    const qsizetype digitsFrom = text.startsWith(u'+') || text.startsWith(u'-') ? 1 : 0;
    if (text.size() <= digitsFrom)
        return std::nullopt;
    for (qsizetype i = digitsFrom; i < text.size(); ++i)
        if (text[i] < u'0' || text[i] > u'9')
            return std::nullopt;
    // from_chars rejects a leading plus but reads a minus, so only the plus is cut: "+12" is read
    // as "12". The digit check above has already ruled out characters Latin-1 could not hold.
    const QByteArray latin = text.mid(text.startsWith(u'+') ? 1 : 0).toLatin1();
    qint64 value = 0;
    const auto [end, error] = std::from_chars(latin.cbegin(), latin.cend(), value);
    // A number too large for qint64 ends here as an error instead of wrapping.
    if (error != std::errc() || end != latin.cend())
        return std::nullopt;
    return value;
}

QString IndicatorSettingsDraft::trimmedSpaces(const QString &text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && isEdgeSpace(text[from]))
        ++from;
    while (to > from && isEdgeSpace(text[to - 1]))
        --to;
    return text.mid(from, to - from);
}

std::optional<double> IndicatorSettingsDraft::readDecimal(const QString &text)
{
    // from_chars takes no "+", which a plain C-locale reading accepts.
    const QString number = text.startsWith(u'+') ? text.mid(1) : text;
    // Once the plus is cut, "+-3" would read as -3, so a second sign is refused.
    if (number.size() < text.size() && (number.startsWith(u'+') || number.startsWith(u'-')))
        return std::nullopt;
    // Characters outside Latin-1 become "?", which no number contains.
    const QByteArray latin = number.toLatin1();
    double value = 0;
    const auto [end, error] = std::from_chars(latin.cbegin(), latin.cend(), value, std::chars_format::general);
    // Parsing must reach the end, so "1.5x" is rejected rather than read as 1.5.
    if (error != std::errc() || end != latin.cend())
        return std::nullopt;
    return value;
}

QString IndicatorSettingsDraft::shortestText(double value)
{
    char buffer[64];
    // Without a precision, to_chars writes the shortest text that reads back as the same double.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    QString text = error == std::errc() ? QString::fromLatin1(buffer, end - buffer) : QString::number(value);
    // Whole numbers get a decimal, so 2 shows as "2.0"; 2.5 and exponent forms contain other
    // characters and stay as they are.
    const bool plainWhole = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit() || c == u'-'; });
    return plainWhole ? text + QStringLiteral(".0") : text;
}
