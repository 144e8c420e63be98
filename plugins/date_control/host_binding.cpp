/*
 * Resolves the start-time host entries and picks one matching pair of User32 window-long
 * functions, wide or ANSI, kept in two file-wide pointers that WindowLong and SetWindowLongTo call
 * through.
 */
#include "host_binding.h"

namespace {

using WindowLongGetter = LONG(WINAPI*)(HWND, int);
using WindowLongSetter = LONG(WINAPI*)(HWND, int, LONG);

WindowLongGetter gGetWindowLong = nullptr;
WindowLongSetter gSetWindowLong = nullptr;

void ChooseWindowLongFunctions() {
  // GetVersion sets its top bit on the Windows 95 family, so a value below 0x80000000 means NT.
  const bool wide = HostVersion() >= 5.0 && GetVersion() < 0x80000000ul;
  HMODULE user32 = LoadLibraryA("User32.dll");
  if (user32 == nullptr) return;
  gSetWindowLong = reinterpret_cast<WindowLongSetter>(
      reinterpret_cast<void*>(GetProcAddress(user32, wide ? "SetWindowLongW" : "SetWindowLongA")));
  gGetWindowLong = reinterpret_cast<WindowLongGetter>(
      reinterpret_cast<void*>(GetProcAddress(user32, wide ? "GetWindowLongW" : "GetWindowLongA")));
  // Drops only the reference LoadLibraryA added; the plugin's direct User32 calls keep the module
  // loaded, so both pointers stay valid.
  FreeLibrary(user32);
}

}  // namespace

void BindAtStart() {
  bound::REALBuildString.bind();
  bound::REALLockString.bind();
  bound::REALUnlockString.bind();
  bound::RuntimeStringCompare.bind();
  bound::dateFieldGetter.bind();
  bound::dateFieldSetter.bind();
  bound::PluginDefaultControlFont.bind();
  bound::PluginDefaultControlFontSize.bind();
  ChooseWindowLongFunctions();
}

LONG WindowLong(HWND window, int index) { return gGetWindowLong != nullptr ? gGetWindowLong(window, index) : 0; }

LONG SetWindowLongTo(HWND window, int index, LONG value) {
  return gSetWindowLong != nullptr ? gSetWindowLong(window, index, value) : 0;
}
