// What QWDateCtrl binds at start: the host entries resolved once, directly through the
// resolver, and the window-long functions of User32.dll. The other host entries it calls
// are resolved on first use.
#pragma once

#include <windows.h>

#include <rb/plugin.h>

// An entry resolved once at start; a call through a null address is not made and answers
// the type's empty value.
template <typename Signature>
class BoundEntry;

template <typename Result, typename... Args>
class BoundEntry<Result(Args...)> {
 public:
  constexpr explicit BoundEntry(const char* name) : name_(name) {}
  void bind() { address_ = rb::ResolveHostEntry(name_); }
  Result operator()(Args... args) const {
    if (address_ == nullptr) return Result();
    return reinterpret_cast<Result (*)(Args...)>(address_)(args...);
  }

 private:
  const char* name_;
  void* address_ = nullptr;
};

namespace bound {
inline BoundEntry<REALstring(const void*, int32_t)> REALBuildString{"REALBuildString"};
inline BoundEntry<void(REALstring)> REALLockString{"REALLockString"};
inline BoundEntry<void(REALstring)> REALUnlockString{"REALUnlockString"};
inline BoundEntry<int32_t(REALstring, REALstring)> RuntimeStringCompare{"RuntimeStringCompare"};
inline BoundEntry<int32_t(REALobject, int32_t)> dateFieldGetter{"dateFieldGetter"};
inline BoundEntry<void(REALobject, int32_t, int32_t)> dateFieldSetter{"dateFieldSetter"};
inline BoundEntry<REALstring()> PluginDefaultControlFont{"PluginDefaultControlFont"};
inline BoundEntry<int32_t()> PluginDefaultControlFontSize{"PluginDefaultControlFontSize"};
}  // namespace bound

// Entries resolved on first use.
inline rb::HostEntry<RBBoolean()> REALinRuntime{"REALinRuntime"};
inline rb::HostEntry<void(REALobject, REALcontrolRect*)> GetControlBounds{"GetControlBounds"};
inline rb::HostEntry<RBBoolean(REALobject)> GetControlVisible{"GetControlVisible"};
inline rb::HostEntry<RBBoolean(REALobject)> REALGetControlEnabled{"REALGetControlEnabled"};
inline rb::HostEntry<int32_t()> REALGetWin32Charset{"REALGetWin32Charset"};
inline rb::HostEntry<void*(REALobject)> GetControlHWND{"GetControlHWND"};
inline rb::HostEntry<RBBoolean(REALobject)> GetTabPanelVisible{"GetTabPanelVisible"};
inline rb::HostEntry<void(REALobject, RBBoolean)> REALSetControlFocus{"REALSetControlFocus"};

// Resolves the entries above that are bound at start, and chooses the window-long
// functions: the wide ones on a host of 5.0 or later on the NT family, else the ANSI ones.
void BindAtStart();

// Window longs through the functions chosen at start; 0 when there are none.
LONG WindowLong(HWND window, int index);
LONG SetWindowLongTo(HWND window, int index, LONG value);
