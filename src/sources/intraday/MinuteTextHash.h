#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>

// A plain FNV-1a hash over the UTF-16 units of a short text. Tables of minute texts are
// rebuilt on every live quote; the general string hash costs several times more there.
struct MinuteTextHash
{
    std::size_t operator()(const QString &text) const noexcept
    {
        std::uint64_t hash = 14695981039346656037ULL;
        for (const QChar c : text) {
            hash ^= c.unicode();
            hash *= 1099511628211ULL;
        }
        return std::size_t(hash);
    }
};
