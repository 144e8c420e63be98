// How a call reaches "theQuickTimeDispatcher", as the client stubs make it and the
// dispatcher takes it apart: the selector, then the arguments as C passes them to a
// function of variable arguments. A component call comes under one selector, followed by
// the component instance, the parameter size and the component selector.
#pragma once

namespace qt {

constexpr long kComponentCallSelector = 0x7F00;

// The bytes a component call's parameters take, as the component manager counts them: a
// byte-sized parameter takes two.
template <typename... Args>
constexpr long kParameterSize = (0L + ... + static_cast<long>(sizeof(Args) < 2 ? 2 : sizeof(Args)));

// A component call's place in the dispatcher: the component type and its selector.
constexpr unsigned long long ComponentCallKey(unsigned long type, long what) {
  return static_cast<unsigned long long>(type) << 16 | static_cast<unsigned short>(what);
}

}  // namespace qt
