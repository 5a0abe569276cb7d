#pragma once

#include "sources/indicators/IndicatorSettings.h"
#include "sources/indicators/MASetting.h"
#include "sources/indicators/MainIndicator.h"

#include <QList>
#include <QString>
#include <array>
#include <optional>

class MarketStore;

// The indicator settings sheet's edits: period fields as typed, switches and the rest of the
// settings, checked on every read. Nothing reaches the store before apply().
class IndicatorSettingsDraft
{
public:
    static constexpr int lineCount = 4;
    using Texts = std::array<QString, lineCount>;
    using Switches = std::array<bool, lineCount>;

    // Starts from the store's settings.
    explicit IndicatorSettingsDraft(MarketStore &store);

    Texts periods;
    Switches enabled{};
    Texts emaPeriods;
    Switches emaEnabled{};
    IndicatorSettings draft;
    QString bollPeriod;
    QString bollMultiplier;

    void load(const QList<MASetting> &ma, const IndicatorSettings &settings);
    // The defaults, not saved.
    void reset();
    // Chooses the main indicator in the sheet, switching on the first line of a kind left without one.
    void choose(MainIndicator indicator);

    // The slots the fields give, or none when one does not read or the slots break a rule.
    static std::optional<QList<MASetting>> averages(const Texts &texts, const Switches &switches);
    // The edited indicator settings when every field other than the MA fields is valid.
    std::optional<IndicatorSettings> settings() const;
    MainIndicator selected() const;
    bool valid() const;

    bool maEditorEnabled() const;
    bool emaEditorEnabled() const;
    bool bollingerEnabled() const;
    // Only a custom combination switches the band on and off itself.
    bool bollingerCheckable() const;
    bool bandFillEnabled() const;
    QString footer() const;

    // Saves the MA slots, then the indicator settings with the store's volume flag; false and
    // nothing saved while invalid.
    bool apply();

    // A whole decimal number, optionally signed, within 64 bits.
    static std::optional<qint64> readInteger(const QString &text);
    // Without tabs and space separators at either end; line breaks stay.
    static QString trimmedSpaces(const QString &text);
    // A C-locale floating-point number taking the whole text.
    static std::optional<double> readDecimal(const QString &text);
    // The shortest text that reads back as `value`; a whole number keeps one decimal (2.0).
    static QString shortestText(double value);

private:
    MarketStore &m_store;
};
