#pragma once

#include "stores/catalog/CatalogStore.h"

// Catalog options without the built-in snapshot: the store starts empty.
inline CatalogStoreOptions noCatalog()
{
    CatalogStoreOptions options;
    options.bundled = std::nullopt;
    return options;
}
