/*
 * Gathers the stores' states into a plain Sources value, then turns that into the footer's line,
 * details, fetch time and warning flag. Because of() works on Sources alone, it needs no store.
 */
#include "views/market/MarketFooterStatus.h"

#include "market/theme/Palette.h"
#include "platform/SettingsStore.h"
#include "stores/catalog/CatalogStore.h"
#include "stores/contracts/MainContractsStore.h"
#include "stores/market/MarketStore.h"

MarketFooterStatus::Sources MarketFooterStatus::Sources::read(const MarketStore &store, const CatalogStore &catalog,
                                                              const MainContractsStore &contracts,
                                                              const SettingsStore &preferences)
{
    // The values are matched to the fields by position. The catalog and directory errors are
    // neighbours of the same type, so swapping them would still compile.
    return {store.connectionWarning(), store.connectionMessage(), store.connectionHealth().details,
            catalog.statusMessage(),   catalog.errors(),          contracts.errors(),
            store.lastFetch(),         preferences.writeFailure()};
}

MarketFooterStatus MarketFooterStatus::of(const Sources &sources)
{
    MarketFooterStatus status;
    // Catalog errors alone do not raise the warning; the catalog's status does.
    status.warning = sources.connectionWarning || sources.catalogStatus || !sources.directoryErrors.isEmpty()
                     || sources.settingsFailure;

    status.message = sources.connectionMessage;
    if (sources.catalogStatus)
        status.message += QStringLiteral(" · ") + *sources.catalogStatus;
    // The line carries one fixed text however many directory errors there are; the errors
    // themselves go to the details.
    if (!sources.directoryErrors.isEmpty())
        status.message += QStringLiteral(" · 主力目录更新失败 · 自动重试");
    const QString settings = sources.settingsFailure ? QStringLiteral("设置无法保存：") + *sources.settingsFailure : QString();
    if (!settings.isEmpty())
        status.message += QStringLiteral(" · ") + settings;

    QStringList details = QStringList{sources.healthDetails} + sources.catalogErrors + sources.directoryErrors;
    details.append(settings);
    // Absent failures leave empty entries, which would show as blank lines after the join.
    details.removeIf([](const QString &text) { return text.isEmpty(); });
    status.details = details.join(u'\n');

    if (sources.lastFetch)
        status.fetched = QStringLiteral("获取于 ") + sources.lastFetch->toLocalTime().toString(QStringLiteral("HH:mm:ss"));
    return status;
}

QColor MarketFooterStatus::dotColour() const
{
    return warning ? Palette::orange() : Palette::accent();
}

QColor MarketFooterStatus::textColour() const
{
    return warning ? Palette::orange() : Palette::muted();
}
