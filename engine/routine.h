// Timed routines: C++ coroutines that wait game seconds, frames or a
// condition, then resume. Depends on nothing; the Scheduler runs them.
//
//   engine::Routine blink(Image* img) {
//     co_await engine::WaitSeconds{0.5f};
//     img->setColor(...);
//   }
//   component->startRoutine(blink(img));
//
// A routine belongs to the component that started it and ends with that
// component's object (destroyed or deactivated): it is then destroyed at its
// current suspension point and never resumes, so captured pointers to that
// object's parts are never touched again.
#pragma once

#include <exception>
#include <functional>
#include <utility>

// The browser build's standard library (libc++ 13) has the coroutine types
// under std::experimental only.
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace engine::coro
#endif

namespace engine {

class Routine {
 public:
  enum class WaitKind { None, Seconds, Frame, Until };
  struct promise_type {
    WaitKind kind = WaitKind::None;
    float seconds = 0;
    std::function<bool()> until;
    std::exception_ptr error;

    Routine get_return_object() {
      return Routine{coro::coroutine_handle<promise_type>::from_promise(*this)};
    }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.done(); }
  // Runs the routine up to its next wait. Returns false once it has finished.
  // The body may start routines and so move this Routine within the
  // scheduler's list: past the resume only the handle is used, not `this`.
  bool resume() {
    if (done()) return false;
    Handle h = handle_;
    h.promise().kind = WaitKind::None;
    h.resume();
    return !h.done();
  }
  promise_type& promise() { return handle_.promise(); }
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }

 private:
  Handle handle_;
};

// Waits the given game seconds (0 or less: the next frame).
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().kind = Routine::WaitKind::Seconds;
    h.promise().seconds = seconds;
  }
  void await_resume() const noexcept {}
};

// Waits for the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().kind = Routine::WaitKind::Frame;
  }
  void await_resume() const noexcept {}
};

// Waits until the condition holds; it is checked once a frame.
struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(Routine::Handle h) {
    h.promise().kind = Routine::WaitKind::Until;
    h.promise().until = std::move(condition);
  }
  void await_resume() const noexcept {}
};

}  // namespace engine
