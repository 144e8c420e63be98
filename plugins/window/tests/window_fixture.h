// KZVWindowPlugin loaded in a fresh host; windows are host Window objects with their
// system windows (the fixture's leak check counts windows and menus too).
#pragma once

#include <windows.h>
#include <win32_test_windows.h>

#include <plugin_test.h>

class WindowPluginTest : public rbhost::testing::PluginTest {
 protected:
  WindowPluginTest() : PluginTest("KZVWindowPlugin") {}

  rbhost::ObjectRef NewWindow() { return host().newObject("Window"); }
  HWND HandleOf(const rbhost::ObjectRef& window) {
    return reinterpret_cast<HWND>(static_cast<intptr_t>(host().windowHandle(window)));
  }
  LONG StyleOf(const rbhost::ObjectRef& window) { return GetWindowLongA(HandleOf(window), GWL_STYLE); }
  bool Get(const rbhost::ObjectRef& window, const char* name) { return host().get(window, name).boolean(); }
  void Set(const rbhost::ObjectRef& window, const char* name, bool value) { host().set(window, name, value); }
};
