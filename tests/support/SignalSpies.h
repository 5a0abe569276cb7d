/*
 * Attaches one spy per signal name to a watched object and reports the tallies as a map that
 * leaves out silent signals, so a test can compare it with just the signals it expects.
 */
#pragma once

#include <QMap>
#include <QMetaMethod>
#include <QObject>
#include <QSignalSpy>
#include <QString>
#include <map>
#include <memory>

// Counts every signal an object's own class declares, by signal name.
class SignalSpies
{
public:
    void watch(QObject &object)
    {
        // Watching another object drops the earlier spies together with their counts.
        m_spies.clear();
        const QMetaObject *meta = object.metaObject();
        // Starting at methodOffset() skips inherited signals, such as destroyed() from QObject.
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.methodType() == QMetaMethod::Signal)
                m_spies.emplace(QString::fromLatin1(method.name()), std::make_unique<QSignalSpy>(&object, method));
        }
    }

    // Only signals that fired since the last reset.
    QMap<QString, int> counts() const
    {
        QMap<QString, int> result;
        for (const auto &[name, spy] : m_spies)
            if (spy->count() > 0)
                result.insert(name, int(spy->count()));
        return result;
    }

    void reset()
    {
        for (auto &entry : m_spies)
            entry.second->clear();
    }

private:
    // Held by pointer because a QSignalSpy, being a QObject, cannot be copied.
    std::map<QString, std::unique_ptr<QSignalSpy>> m_spies;
};
