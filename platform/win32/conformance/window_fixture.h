// A window class of the test's own, registered for each case and unregistered after it,
// and the windows a case makes, destroyed after it. Public Win32 API only, so that the
// cases run on the substitute and on Windows alike.
#pragma once

#include <gtest/gtest.h>

#include <iostream>
#include <vector>

#include <windows.h>

#include "on_wine.h"

// The last error is the one Windows gives; Wine is known to give `onWine` instead, which
// is said, so that the difference stays visible.
inline void ExpectLastError(DWORD windows, DWORD onWine) {
  const DWORD error = GetLastError();
  if (!OnWine()) {
    EXPECT_EQ(error, windows);
  } else {
    EXPECT_EQ(error, onWine) << "Wine's known difference changed";
    std::cout << "[ on Wine  ] error " << error << " where Windows gives " << windows << "\n";
  }
}

class WindowFixture : public ::testing::Test {
 protected:
  static constexpr const char* kClassName = "KzvConformanceWindow";

  void SetUp() override {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = instance();
    windowClass.lpszClassName = kClassName;
    atom_ = RegisterClassA(&windowClass);
    ASSERT_NE(atom_, 0) << "error " << GetLastError();
  }

  void TearDown() override {
    for (HWND window : made_) {
      if (IsWindow(window)) DestroyWindow(window);
    }
    EXPECT_TRUE(UnregisterClassA(kClassName, instance())) << "error " << GetLastError();
  }

  static HINSTANCE instance() { return GetModuleHandleA(nullptr); }
  ATOM atom() const { return atom_; }

  // A window of the fixture's class; null when it could not be made.
  HWND make(DWORD style, HWND parent = nullptr, HMENU menu = nullptr) {
    HWND window = CreateWindowExA(0, kClassName, "test", style, 0, 0, 200, 100, parent, menu, instance(), nullptr);
    if (window != nullptr) made_.push_back(window);
    return window;
  }

 private:
  ATOM atom_ = 0;
  std::vector<HWND> made_;
};
