#pragma once

// The one way the core says "no" above the file and network layers.
//
// A step that can be refused returns Outcome<T>: either its value or a Refusal that carries
// the message shown to the user (Japanese, from the module's text table). A step that has no
// value returns Outcome<void>. Refusal is a plain struct so that callers can also keep one
// beside a partial result (a damaged file that still loaded what it could).

#include <cassert>
#include <string>
#include <utility>
#include <variant>

namespace tsumugi {

struct Refusal {
    std::string message;
};

template <class T> class [[nodiscard]] Outcome {
public:
    Outcome(T value) : m_state(std::in_place_index<0>, std::move(value)) {}
    Outcome(Refusal refusal) : m_state(std::in_place_index<1>, std::move(refusal)) {}

    bool ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & {
        assert(ok());
        return std::get<0>(m_state);
    }
    const T& value() const& {
        assert(ok());
        return std::get<0>(m_state);
    }
    T&& value() && {
        assert(ok());
        return std::get<0>(std::move(m_state));
    }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

    const Refusal& refusal() const {
        assert(!ok());
        return std::get<1>(m_state);
    }
    // The refusal's message, or "" when the step went through.
    const std::string& message() const {
        static const std::string none;
        return ok() ? none : std::get<1>(m_state).message;
    }

private:
    std::variant<T, Refusal> m_state;
};

template <> class [[nodiscard]] Outcome<void> {
public:
    Outcome() = default;
    Outcome(Refusal refusal) : m_refusal(std::move(refusal)), m_ok(false) {}

    bool ok() const { return m_ok; }
    explicit operator bool() const { return m_ok; }
    const Refusal& refusal() const {
        assert(!m_ok);
        return m_refusal;
    }
    const std::string& message() const { return m_refusal.message; }

private:
    Refusal m_refusal;
    bool m_ok = true;
};

} // namespace tsumugi
