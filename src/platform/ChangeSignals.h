#pragma once

#include <QList>
#include <QPointer>
#include <type_traits>
#include <utility>

// An object's change signals, held back while an operation changes several fields: views react
// inside a signal and must not see half a change. Outside a batch a signal goes at once. Batches
// nest; when the outermost ends, each field changed is announced once, in the order first
// changed, and the rest is dropped if a slot deletes the owner. Main thread only.
template <typename Owner>
class ChangeSignals
{
public:
    using Signal = void (Owner::*)();

    explicit ChangeSignals(Owner &owner) : m_owner(owner) {}
    ChangeSignals(const ChangeSignals &) = delete;
    ChangeSignals &operator=(const ChangeSignals &) = delete;

    // Never spans an await: the signals of every other operation would wait for it.
    class Batch
    {
    public:
        explicit Batch(ChangeSignals &changes) : m_changes(changes) { ++m_changes.m_depth; }
        ~Batch()
        {
            if (--m_changes.m_depth == 0)
                m_changes.release();
        }
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;

    private:
        ChangeSignals &m_changes;
    };

    template <typename T>
    void publish(T &field, std::type_identity_t<T> value, Signal changed)
    {
        field = std::move(value);
        announce(changed);
    }

    // Signals now, or at the end of the running batch.
    void announce(Signal changed)
    {
        if (m_depth == 0)
            emit(m_owner.*changed)();
        else if (!m_held.contains(changed))
            m_held.append(changed);
    }

private:
    void release()
    {
        // A slot may start another batch, which announces its own changes, or delete the owner
        // and with it this object: nothing of it is touched after the first signal.
        Owner *owner = &m_owner;
        const QPointer<Owner> alive(owner);
        const QList<Signal> held = std::exchange(m_held, {});
        for (const Signal changed : held) {
            if (!alive)
                return;
            emit(owner->*changed)();
        }
    }

    Owner &m_owner;
    int m_depth = 0;
    QList<Signal> m_held;
};
