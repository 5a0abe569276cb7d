#pragma once

#include <QString>

// The connection status of the footers; both texts empty means healthy.
struct OrvelConnectionHealth
{
    QString summary;
    QString details;

    bool operator==(const OrvelConnectionHealth &) const = default;
};
