/*
 * Carries a cancel from a source to its tokens' handlers through one shared CancelState. Sources
 * and tokens share ownership of that state, while registrations hold it weakly and remove their
 * handler when they die. A child source is itself a handler on its parent's token, so a cancel
 * runs down the tree synchronously.
 */
#include "platform/Cancellation.h"

#include <map>
#include <vector>

bool isCancellation(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const Cancelled &) {
        return true;
    } catch (...) {
        return false;
    }
}

namespace detail {

// Ids start at 1, which leaves 0 for a registration that holds nothing.
struct CancelState
{
    bool cancelled = false;
    quint64 nextId = 1;
    std::map<quint64, std::function<void()>> handlers;

    void fire()
    {
        if (cancelled)
            return;
        // Set before the handlers run: a nested cancel returns at once, and a handler registered
        // meanwhile runs immediately in onCancel.
        cancelled = true;
        // A handler may register or drop others; run from a snapshot and skip
        // any that was dropped meanwhile.
        std::vector<quint64> ids;
        ids.reserve(handlers.size());
        for (const auto &entry : handlers)
            ids.push_back(entry.first);
        for (quint64 id : ids) {
            auto it = handlers.find(id);
            if (it == handlers.end())
                continue;
            // Taken out of the map before the call, so a handler that drops its own registration
            // does not destroy the function being run.
            auto handler = std::move(it->second);
            handlers.erase(it);
            handler();
        }
    }
};

} // namespace detail

CancelRegistration::CancelRegistration(std::weak_ptr<detail::CancelState> state, quint64 id)
    : m_state(std::move(state)), m_id(id)
{
}

CancelRegistration::CancelRegistration(CancelRegistration &&other) noexcept
    : m_state(std::move(other.m_state)), m_id(std::exchange(other.m_id, 0))
{
}

CancelRegistration &CancelRegistration::operator=(CancelRegistration &&other) noexcept
{
    if (this != &other) {
        release();
        m_state = std::move(other.m_state);
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

CancelRegistration::~CancelRegistration()
{
    release();
}

// Harmless after the handler has run or the state has gone: the erase finds no such id, or the
// lock fails.
void CancelRegistration::release()
{
    if (auto state = m_state.lock())
        state->handlers.erase(m_id);
    m_state.reset();
    m_id = 0;
}

bool CancelToken::isCancelled() const
{
    return m_state && m_state->cancelled;
}

void CancelToken::throwIfCancelled() const
{
    if (isCancelled())
        throw Cancelled();
}

// The caller must keep the result, since destroying it removes the handler.
CancelRegistration CancelToken::onCancel(std::function<void()> handler) const
{
    if (!m_state)
        return {};
    if (m_state->cancelled) {
        handler();
        return {};
    }
    const quint64 id = m_state->nextId++;
    m_state->handlers.emplace(id, std::move(handler));
    return CancelRegistration(m_state, id);
}

CancelSource::CancelSource() : m_state(std::make_shared<detail::CancelState>()) {}

CancelSource::CancelSource(const CancelToken &parent) : CancelSource()
{
    // Weak, so the parent's handler does not keep the child's state alive. If the parent has
    // already fired, the child is cancelled during construction.
    std::weak_ptr<detail::CancelState> child = m_state;
    m_parentLink = parent.onCancel([child] {
        if (auto state = child.lock())
            state->fire();
    });
}

CancelSource &CancelSource::operator=(CancelSource &&other) noexcept
{
    if (this != &other) {
        // The old work is cancelled before its state is replaced.
        cancel();
        m_state = std::move(other.m_state);
        m_parentLink = std::move(other.m_parentLink);
    }
    return *this;
}

CancelSource::~CancelSource()
{
    cancel();
}

void CancelSource::cancel()
{
    // A moved-from source has no state.
    if (m_state)
        m_state->fire();
}

bool CancelSource::isCancelled() const
{
    return m_state && m_state->cancelled;
}
