/*
 * Reads an object of arrays into typed lists by node, leaving each element to the type's own
 * reader, and gives the first error to the caller instead of a partial map.
 */
#pragma once

#include "platform/JsonFields.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

// Lists by catalog node: {"node": [ {...}, ... ], ...}, each element read with T::fromJson.
// Anything not of that shape throws JsonDecodeError.
template <typename T>
QMap<QString, QList<T>> readNodeLists(const QJsonObject &object, const QString &key)
{
    const QJsonObject nodes = JsonFields::requireObject(object, key);
    QMap<QString, QList<T>> lists;
    for (auto it = nodes.constBegin(); it != nodes.constEnd(); ++it) {
        if (!it->isArray())
            throw JsonDecodeError(QStringLiteral("node \"%1\" of \"%2\" is not an array").arg(it.key(), key), key);
        const QJsonArray array = it->toArray();
        QList<T> list;
        list.reserve(array.size());
        for (const QJsonValue &element : array) {
            if (!element.isObject())
                throw JsonDecodeError(QStringLiteral("an element of node \"%1\" is not an object").arg(it.key()), key);
            // Whatever `T::fromJson` throws passes through and drops the lists read so far.
            list.append(T::fromJson(element.toObject()));
        }
        // An empty array still yields a node with an empty list; rejecting that is left to the
        // caller, as `BundledCatalog::decode` does.
        lists.insert(it.key(), std::move(list));
    }
    return lists;
}
