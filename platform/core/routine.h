// Timed routines: C++20 coroutines owned by the behaviour that started them and ended with
// their scene. This is the one header that includes <coroutine>.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace sd::co {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace sd::co
#else
// The web build's library has only the pre-standard header; the compiler takes it.
#include <experimental/coroutine>
namespace sd::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace sd::co
#endif
#include <exception>
#include <utility>

namespace sd {

// What a routine is waiting for when it is suspended.
struct RoutineWait {
    enum Kind { None, EndOfFrame, Seconds };
    Kind kind = None;
    float seconds = 0;  // for Seconds: scaled seconds still to wait
};

class Routine {
  public:
    struct promise_type {
        RoutineWait wait;
        bool done = false;
        Routine get_return_object() {
            return Routine(co::coroutine_handle<promise_type>::from_promise(*this));
        }
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept {
            done = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = co::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return bool(handle_); }
    bool Done() const { return !handle_ || handle_.promise().done; }
    RoutineWait& Wait() { return handle_.promise().wait; }
    void Resume() {
        if (!Done()) {
            handle_.promise().wait = {};
            handle_.resume();
        }
    }
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }

  private:
    Handle handle_;
};

// co_await EndOfFrame{}: resume after this frame's draw.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = {RoutineWait::EndOfFrame, 0};
    }
    void await_resume() const noexcept {}
};

// co_await Seconds{s}: resume once s seconds of scaled time have passed.
struct Seconds {
    float s;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = {RoutineWait::Seconds, s};
    }
    void await_resume() const noexcept {}
};

}  // namespace sd
