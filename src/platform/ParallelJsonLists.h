#pragma once

#include "platform/JsonFields.h"

#include <QJsonArray>
#include <QList>
#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>
#include <exception>
#include <utility>

namespace JsonFields {

// JsonFields::listOf over many arrays at once: tens of thousands of rows decode in slices on
// the shared thread pool while the caller waits and decodes slices itself, so a busy pool
// never stalls it. Same lists, order and error (that of the first bad element) as decoding
// the arrays one after the other.
template <typename T>
QList<QList<T>> listsOf(const QList<QJsonArray> &arrays, qsizetype sliceRows = 512)
{
    struct Slice
    {
        // Each slice reads its own copy: copies of shared data are safe across threads.
        QJsonArray array;
        qsizetype list;
        qsizetype begin;
        qsizetype end;
    };
    struct Decoded
    {
        QList<T> values;
        std::exception_ptr error;
    };

    QList<Slice> slices;
    for (qsizetype list = 0; list < arrays.size(); ++list)
        for (qsizetype begin = 0; begin < arrays[list].size(); begin += sliceRows)
            slices.append({arrays[list], list, begin, std::min(begin + sliceRows, arrays[list].size())});

    const auto decode = [](const Slice &slice) {
        Decoded decoded;
        try {
            decoded.values.reserve(slice.end - slice.begin);
            for (qsizetype i = slice.begin; i < slice.end; ++i)
                decoded.values.append(elementOf<T>(slice.array.at(i)));
        } catch (...) {
            decoded.error = std::current_exception();
        }
        return decoded;
    };
    QList<Decoded> parts = QtConcurrent::blockingMapped<QList<Decoded>>(slices, decode);

    QList<QList<T>> lists(arrays.size());
    for (qsizetype i = 0; i < slices.size(); ++i) {
        if (parts[i].error)
            std::rethrow_exception(parts[i].error);
        QList<T> &list = lists[slices[i].list];
        if (list.isEmpty())
            list.reserve(arrays[slices[i].list].size());
        list.append(std::move(parts[i].values));
    }
    return lists;
}

} // namespace JsonFields
