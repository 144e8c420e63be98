// Windows: each Window object owns a system window made with CreateWindowExA on the
// host's own window class, which is registered while any such window lives. The entry
// "REALGetWindowHandle" hands plug-ins its handle.
#include <windows.h>

#include <cstdint>

#include "entry.h"
#include "controls.h"
#include "system_windows.h"

namespace rbhost {

namespace {

constexpr const char* kWindowClass = "REALbasicWindow";
// What a new document window has: caption, system menu, sizing border, minimize and
// maximize boxes; shown as soon as it is made.
constexpr DWORD kWindowStyle = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
const auto kNoWindow = reinterpret_cast<void*>(static_cast<intptr_t>(-1));

unsigned gSystemWindows = 0;  // the host's system windows alive; only one host is alive at a time

bool RegisterWindowClass() {
  if (gSystemWindows > 0) return true;
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = DefWindowProcA;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = kWindowClass;
  return RegisterClassA(&windowClass) != 0;
}

void UnregisterWindowClass() {
  if (gSystemWindows == 0) UnregisterClassA(kWindowClass, GetModuleHandleA(nullptr));
}

WindowFields* FieldsOfWindow(HostState& host, REALobject window) {
  if (!host.isLive(window) || host.classOf(window).builtIn != BuiltIn::Window) return nullptr;
  return host.builtInFields<WindowFields>(window);
}

void CloseSystemWindow(WindowFields& fields) {
  if (fields.handle == nullptr) return;
  DestroyWindow(static_cast<HWND>(fields.handle));
  fields.handle = nullptr;
  --gSystemWindows;
  UnregisterWindowClass();
}

void* REALGetWindowHandle(HostState& host, REALwindow window) {
  WindowFields* fields = FieldsOfWindow(host, window);
  return fields != nullptr && fields->handle != nullptr ? fields->handle : kNoWindow;
}

}  // namespace

void InitializeWindow(HostState& host, REALobject window) {
  WindowFields& fields = *host.builtInFields<WindowFields>(window);
  fields.handle = nullptr;
  if (!RegisterWindowClass()) return;
  HWND handle = CreateWindowExA(0, kWindowClass, "Untitled", kWindowStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  if (handle == nullptr) return UnregisterWindowClass();
  fields.handle = handle;
  ++gSystemWindows;
}

// Its controls close before the window goes.
void ReleaseWindow(HostState& host, REALobject window) {
  CloseControlsOn(host, window);
  CloseSystemWindow(*host.builtInFields<WindowFields>(window));
}

// A sweep point: a host may answer that a window has no system window.
EntryTable WindowEntries() {
  static const EntryAddress kEntries[] = {
      Entry<&REALGetWindowHandle>("REALGetWindowHandle"),
  };
  return Entries(kEntries);
}

int32_t Host::windowHandle(const ObjectRef& window) const {
  if (!window || classOf(window).builtIn != BuiltIn::Window) throw HostError("not a window");
  return static_cast<int32_t>(reinterpret_cast<intptr_t>(REALGetWindowHandle(*state_, window.get())));
}

void Host::closeWindow(const ObjectRef& window) {
  WindowFields* fields = window ? FieldsOfWindow(*state_, window.get()) : nullptr;
  if (fields == nullptr) throw HostError("not a window");
  CloseControlsOn(*state_, window.get());
  CloseSystemWindow(*fields);
}

}  // namespace rbhost
