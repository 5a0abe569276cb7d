/*
 * Holds the two fixed stock directories as function-local statics, built on first use, so the
 * returned references stay valid.
 */
#include "sources/catalog/CatalogLoaders.h"

const CatalogJob &CatalogLoaders::hongKongJob()
{
    static const CatalogJob job{QStringLiteral("hk_stocks"), QStringLiteral("港股"), false, std::nullopt};
    return job;
}

const CatalogJob &CatalogLoaders::unitedStatesJob()
{
    static const CatalogJob job{QStringLiteral("us_stocks"), QStringLiteral("美股"), false, std::nullopt};
    return job;
}
