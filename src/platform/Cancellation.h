#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <memory>

// The one error that stands for cancelled work. It is never a failure: nothing
// records it, counts it or shows it.
class Cancelled : public std::exception
{
public:
    const char *what() const noexcept override { return "cancelled"; }
};

// Whether a caught error is that cancellation.
bool isCancellation(const std::exception_ptr &error);

namespace detail { struct CancelState; }

// Keeps a cancellation handler registered for as long as it lives.
class CancelRegistration
{
public:
    CancelRegistration() = default;
    CancelRegistration(std::weak_ptr<detail::CancelState> state, quint64 id);
    CancelRegistration(CancelRegistration &&other) noexcept;
    CancelRegistration &operator=(CancelRegistration &&other) noexcept;
    CancelRegistration(const CancelRegistration &) = delete;
    CancelRegistration &operator=(const CancelRegistration &) = delete;
    ~CancelRegistration();

private:
    void release();
    std::weak_ptr<detail::CancelState> m_state;
    quint64 m_id = 0;
};

// The receiving end of a cancellation. A default token is never cancelled.
// Coroutines take a token by value; after every await they must leave through
// `Cancelled` once it has fired, so that nothing runs for an owner that is gone.
class CancelToken
{
public:
    CancelToken() = default;

    bool isCancelled() const;
    void throwIfCancelled() const;

    // Runs `handler` once when the token fires, synchronously inside cancel();
    // at once when it already has. Handlers must not resume coroutines inline.
    [[nodiscard]] CancelRegistration onCancel(std::function<void()> handler) const;

private:
    friend class CancelSource;
    explicit CancelToken(std::shared_ptr<detail::CancelState> state) : m_state(std::move(state)) {}
    std::shared_ptr<detail::CancelState> m_state;
};

// The owning end. Destroying a source cancels it: an owner that dies takes its
// work with it. A source made from a parent token fires when the parent does.
class CancelSource
{
public:
    CancelSource();
    explicit CancelSource(const CancelToken &parent);
    CancelSource(CancelSource &&) noexcept = default;
    CancelSource &operator=(CancelSource &&other) noexcept;
    CancelSource(const CancelSource &) = delete;
    CancelSource &operator=(const CancelSource &) = delete;
    ~CancelSource();

    CancelToken token() const { return CancelToken(m_state); }
    void cancel();
    bool isCancelled() const;

private:
    std::shared_ptr<detail::CancelState> m_state;
    CancelRegistration m_parentLink;
};
