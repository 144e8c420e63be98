// QWDateCtrl loaded in a fresh host; controls are placed on host windows, whose system
// windows their pickers are made on. The leak check counts windows and GDI objects too.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <win32_test_date_picker.h>

#include <string>
#include <vector>

#include <plugin_test.h>

using rbhost::ObjectRef;
using rbhost::Value;

class DateControlTest : public rbhost::testing::PluginTest {
 protected:
  explicit DateControlTest(double version = 5.9) : PluginTest("QWDateCtrl", version) {}

  void TearDown() override {
    window_.reset();
    PluginTest::TearDown();
  }

  ObjectRef NewControl() { return host().newObject("DateControl"); }

  const ObjectRef& Window() {
    if (!window_) window_ = host().newObject("Window");
    return window_;
  }
  HWND WindowHandle() { return reinterpret_cast<HWND>(static_cast<intptr_t>(host().windowHandle(Window()))); }

  void Place(const ObjectRef& control, int32_t left = 20, int32_t top = 30, int32_t width = 100, int32_t height = 23) {
    host().placeControl(control, Window(), left, top, width, height);
  }

  // The n-th picker alive, oldest first; null when there are fewer.
  static HWND Picker(size_t index = 0) {
    const std::vector<HWND> pickers = win32test::livePickers();
    return index < pickers.size() ? pickers[index] : nullptr;
  }

  int32_t Integer(const ObjectRef& control, const char* name) { return host().get(control, name).integer(); }
  bool Boolean(const ObjectRef& control, const char* name) { return host().get(control, name).boolean(); }

  static SYSTEMTIME Today() {
    SYSTEMTIME today{};
    GetLocalTime(&today);
    return today;
  }

 private:
  ObjectRef window_;
};
