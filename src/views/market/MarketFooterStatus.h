#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

class CatalogStore;
class MainContractsStore;
class MarketStore;
class SettingsStore;

// What the main window's footer reports, from the three sources that retry by themselves:
// the quote connection, the shared-catalog refresh and the main-contract directory; and
// settings that cannot be stored.
struct MarketFooterStatus
{
    // The sources as the footer reads them.
    struct Sources
    {
        bool connectionWarning = false;
        QString connectionMessage;
        QString healthDetails;
        std::optional<QString> catalogStatus;
        QStringList catalogErrors;
        QStringList directoryErrors;
        std::optional<QDateTime> lastFetch;
        // Why the last settings write failed; none once one succeeds.
        std::optional<QString> settingsFailure;

        static Sources read(const MarketStore &store, const CatalogStore &catalog, const MainContractsStore &contracts,
                            const SettingsStore &preferences);
    };

    // Any source failing turns the dot and the line orange.
    bool warning = false;
    // Connection, then catalog, then directory, then settings.
    QString message;
    // Every failure text, one per line; empty when all is well.
    QString details;
    // "获取于 " and the local time of the last successful fetch; none before one.
    std::optional<QString> fetched;

    QColor dotColour() const;
    QColor textColour() const;

    static MarketFooterStatus of(const Sources &sources);
};
