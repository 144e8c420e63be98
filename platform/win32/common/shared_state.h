// State of the substitute that the whole process shares, as a machine's settings are: one
// `State` behind one lock, made on first use and never destroyed (so that calls made while
// the process exits still find it), and put back when a test resets the substitute.
//
// A part declares one SharedState of its State at namespace scope; the declaration
// registers the reset, which makes a fresh State unless the part gives its own (to keep
// what belongs to the program, such as the handles it holds):
//
//   const SharedState<Clock> clock;
//   DWORD now() { return clock.lock()->now; }
#pragma once

#include <mutex>

#include "common/process_wide.h"
#include "common/reset_hooks.h"

namespace win32 {

template <class State>
class SharedState {
 public:
  using Reset = void (*)(State&);

  // The state, its lock held for as long as this lives.
  class Locked {
   public:
    State* operator->() const { return &state_; }
    State& operator*() const { return state_; }

   private:
    friend SharedState;
    Locked(std::mutex& mutex, State& state) : lock_(mutex), state_(state) {}

    std::unique_lock<std::mutex> lock_;
    State& state_;
  };

  explicit SharedState(Reset reset = makeFresh) : hook_(resetNow) { guarded().reset = reset; }
  SharedState(const SharedState&) = delete;
  SharedState& operator=(const SharedState&) = delete;

  // Static, so that a part may reach its state before its own declaration has run.
  static Locked lock() {
    Guarded& guarded = SharedState::guarded();
    return Locked(guarded.mutex, guarded.state);
  }

 private:
  struct Guarded {
    std::mutex mutex;
    State state;
    Reset reset = nullptr;  // set by the declaration, which registers resetNow
  };

  static Guarded& guarded() { return processWide<Guarded>(); }
  static void makeFresh(State& state) { state = State(); }
  static void resetNow() {
    Guarded& guarded = SharedState::guarded();
    std::lock_guard lock(guarded.mutex);
    guarded.reset(guarded.state);
  }

  ResetHook hook_;
};

}  // namespace win32
