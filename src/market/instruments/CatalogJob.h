#pragma once

#include <QString>
#include <optional>

// One catalog directory to load.
struct CatalogJob
{
    // The directory's key, for example "us_stocks", or a futures product's key ending in "_qh".
    QString node;
    // The market label of its rows.
    QString market;
    bool future = false;
    // The futures product's display name when the directory is one product's contracts.
    std::optional<QString> productName = std::nullopt;
};
