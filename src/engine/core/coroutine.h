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
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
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
// Checked once a frame, after Update; resumes in the first frame the condition holds.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Coroutine::Handle h);
    void await_resume() const noexcept {}
};
struct WaitWhile {
    explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
    bool await_ready() const { return !condition(); }
    void await_suspend(Coroutine::Handle h);
    void await_resume() const noexcept {}
};
// Waits until another running coroutine has ended (at once if it already has).
struct WaitForCoroutine {
    explicit WaitForCoroutine(CoroutineId c) : target(c) {}
    CoroutineId target;
    bool await_ready() const;
    bool await_suspend(Coroutine::Handle h) const;
    void await_resume() const noexcept {}
};
inline WaitForCoroutine operator co_await(CoroutineId id) { return WaitForCoroutine(id); }

}  // namespace tw
