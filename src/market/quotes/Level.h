#pragma once

// One price level of the order book; `id` 1 is the best level.
struct Level
{
    int id = 0;
    double price = 0;
    double volume = 0;

    bool operator==(const Level &) const = default;
};
