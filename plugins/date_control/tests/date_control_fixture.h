// QWDateCtrl loaded in a fresh host; controls are placed on host windows, whose system
// windows their pickers are made on. The leak check counts windows and GDI objects too.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <win32_test_date_picker.h>

#include <deque>
#include <functional>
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

  // A fresh host of that version; the window of the host before goes first.
  void Restart(double version, const std::function<void(rbhost::Host&)>& beforeLoad = {}) {
    window_.reset();
    counts_.clear();
    PluginTest::Restart(version, beforeLoad);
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

  // Counts the ValueChanged events of the control; set before it is placed, as the
  // control takes its event functions when it opens.
  int& CountValueChanged(const ObjectRef& control) {
    counts_.push_back(0);
    int* count = &counts_.back();
    host().setEventHandler(control, "ValueChanged", [count](std::vector<Value>&) {
      ++*count;
      return Value();
    });
    return *count;
  }

  static SYSTEMTIME DateOf(HWND picker, LRESULT* answer = nullptr) {
    SYSTEMTIME date{};
    const LRESULT got = SendMessageA(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&date));
    if (answer != nullptr) *answer = got;
    return date;
  }

  ObjectRef NewDate(int32_t year, int32_t month, int32_t day) { return host().newDate(year, month, day); }

  // A placed control showing 9 February 2004 as dd/mm/yyyy, the day field selected;
  // `beforePlacing` sets its event handlers.
  ObjectRef PlacedOnTheNinthOfFebruary(const std::function<void(const ObjectRef&)>& beforePlacing = {}) {
    ObjectRef control = NewControl();
    if (beforePlacing) beforePlacing(control);
    host().set(control, "DateFormat", 2);
    Place(control);
    host().set(control, "DateValue", Value(NewDate(2004, 2, 9)));
    return control;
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
  std::deque<int> counts_;
};
