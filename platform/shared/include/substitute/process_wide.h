// A substitute's process-wide state: one object per type, made on first use and never
// destroyed, so that calls made while the process exits still find it.
#pragma once

namespace substitute {

template <class State>
State& processWide() {
  static State& instance = *new State;
  return instance;
}

}  // namespace substitute
