// Timed sequences: C++20 coroutines started on a component.
//
//   tw::Coroutine Opening() {
//       co_await tw::WaitForSeconds(4);          // scaled game time
//       co_await tw::WaitForSecondsRealtime(1);  // real time, runs on through a freeze
//       co_await tw::WaitUntil([&] { return ready; });
//   }
//   StartCoroutine(Opening());
//
// A coroutine runs inside StartCoroutine until its first wait. It stops when its object is deactivated
// or destroyed (not when only its component is disabled), or by StopCoroutine/StopAllCoroutines.
// Awaiting a not-yet-started Coroutine starts it on the same component and waits for its end; awaiting a
// CoroutineId waits for that one.
//
// A condition is kept by its wait object in the coroutine's frame; the scheduler only refers to it. Under
// GCC 12 a lambda written inside the co_await must not capture by copy anything that owns memory (a
// string, a shared pointer): the compiler would destroy those copies twice, so it is refused there.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace tw {

class Scheduler;

struct CoroutineId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    bool IsNull() const { return index == 0; }
    friend bool operator==(CoroutineId, CoroutineId) = default;
};

class [[nodiscard]] Coroutine {
public:
    struct promise_type {
        Scheduler* scheduler = nullptr;
        CoroutineId id;
        std::exception_ptr error;

        Coroutine get_return_object() {
            return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Coroutine() = default;
    explicit Coroutine(Handle h) : handle_(h) {}
    Coroutine(Coroutine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Coroutine& operator=(Coroutine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Coroutine(const Coroutine&) = delete;
    ~Coroutine() {
        if (handle_) handle_.destroy();
    }

    // Hands the frame to the scheduler.
    Handle Release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return bool(handle_); }

    // co_await on a nested sequence: started on the awaiting coroutine's component.
    struct NestedAwaiter {
        Coroutine& child;
        CoroutineId started;
        bool await_ready();
        bool await_suspend(Handle parent);
        void await_resume() {}
    };
    NestedAwaiter operator co_await() && { return NestedAwaiter{*this, {}}; }

private:
    Handle handle_;
};

// ---- waits
struct WaitForSeconds {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const;
    void await_resume() const noexcept {}
};
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const;
    void await_resume() const noexcept {}
};
namespace detail {
// GCC 12 destroys twice every aggregate-initialised temporary of a full-expression that holds a co_await,
// a lambda's closure among them: copies a lambda written inside `co_await tw::WaitUntil(...)` captures
// are freed twice. Such conditions are refused at compile time there (see SafeInPlaceCondition).
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ < 13
inline constexpr bool kCoAwaitTemporariesDestroyedTwice = true;
#else
inline constexpr bool kCoAwaitTemporariesDestroyedTwice = false;
#endif

// Whether a condition of type F, handed to WaitUntil/WaitWhile as an lvalue or else as an rvalue, may be
// awaited in place. A trivially destructible one (by-reference captures, `this`, numbers) is harmless
// to destroy twice; one taken from a named variable was never a temporary of the co_await.
template <class F, bool FromLvalue>
inline constexpr bool SafeInPlaceCondition =
    FromLvalue || !kCoAwaitTemporariesDestroyedTwice || std::is_trivially_destructible_v<F>;

void WaitOnCondition(Coroutine::Handle h, std::function<bool()> condition);

// Refers to the condition held by the wait object, which lives in the coroutine's frame until the
// coroutine goes on (or is destroyed, after which the scheduler never calls it): the frame is its one owner.
template <class F, bool Negate>
struct ConditionAwaiter {
    F& condition;
    bool await_ready() { return bool(condition()) != Negate; }
    void await_suspend(Coroutine::Handle h) {
        WaitOnCondition(h, [c = &condition] { return bool((*c)()) != Negate; });
    }
    void await_resume() const noexcept {}
};

template <class F, bool FromLvalue, bool Negate>
struct ConditionWait {
    template <class G>
    explicit ConditionWait(G&& c) : condition(std::forward<G>(c)) {}
    F condition;

    ConditionAwaiter<F, Negate> operator co_await() & { return {condition}; }
    ConditionAwaiter<F, Negate> operator co_await() && {
        static_assert(SafeInPlaceCondition<F, FromLvalue>,
                      "this compiler destroys a lambda written inside co_await twice, so the copies it "
                      "captures would be freed twice: capture by reference ([&]; the coroutine's locals "
                      "outlive the wait) or name the lambda (or the wait) first");
        return {condition};
    }
};
}  // namespace detail

// Checked once a frame, after Update; resumes in the first frame the condition holds.
template <class F, bool FromLvalue = false>
struct WaitUntil : detail::ConditionWait<F, FromLvalue, false> {
    using detail::ConditionWait<F, FromLvalue, false>::ConditionWait;
};
template <class F>
WaitUntil(F&&) -> WaitUntil<std::decay_t<F>, std::is_lvalue_reference_v<F>>;

template <class F, bool FromLvalue = false>
struct WaitWhile : detail::ConditionWait<F, FromLvalue, true> {
    using detail::ConditionWait<F, FromLvalue, true>::ConditionWait;
};
template <class F>
WaitWhile(F&&) -> WaitWhile<std::decay_t<F>, std::is_lvalue_reference_v<F>>;

// Waits until another running coroutine has ended (at once if it already has).
struct WaitForCoroutine {
    explicit WaitForCoroutine(CoroutineId c) : target(c) {}
    CoroutineId target;
    bool await_ready() const;
    bool await_suspend(Coroutine::Handle h) const;
    void await_resume() const noexcept {}
};
inline WaitForCoroutine operator co_await(CoroutineId id) {
    return WaitForCoroutine(id);
}

}  // namespace tw
