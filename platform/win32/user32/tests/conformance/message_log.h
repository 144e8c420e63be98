// A window class whose procedure writes down the messages a case is interested in, with
// the window that received each, and answers the rest as DefWindowProcA does. Public
// Win32 API only.
#pragma once

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include <windows.h>

struct Received {
  HWND window;
  UINT message;
  WPARAM wParam;

  friend bool operator==(const Received& a, const Received& b) {
    return a.window == b.window && a.message == b.message && a.wParam == b.wParam;
  }
};

inline std::ostream& operator<<(std::ostream& out, const Received& r) {
  return out << "{" << r.window << ", 0x" << std::hex << r.message << ", " << r.wParam << std::dec << "}";
}

class MessageLog : public ::testing::Test {
 protected:
  static constexpr const char* kClassName = "KzvMessageLog";

  void SetUp() override {
    log().clear();
    answers() = {};
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = kClassName;
    ASSERT_NE(RegisterClassA(&windowClass), 0) << "error " << GetLastError();
  }

  void TearDown() override {
    for (auto it = made_.rbegin(); it != made_.rend(); ++it) {
      if (IsWindow(*it)) DestroyWindow(*it);
    }
    EXPECT_TRUE(UnregisterClassA(kClassName, GetModuleHandleA(nullptr))) << "error " << GetLastError();
  }

  // The messages written down: those of `watched` only.
  static std::vector<UINT>& watched() {
    static std::vector<UINT> messages;
    return messages;
  }
  static std::vector<Received>& log() {
    static std::vector<Received> entries;
    return entries;
  }
  // What the procedure answers to WM_NCCREATE and WM_CREATE.
  struct Answers {
    LRESULT ncCreate = TRUE;
    LRESULT create = 0;
  };
  static Answers& answers() {
    static Answers chosen;
    return chosen;
  }

  HWND make(DWORD style, HWND parent = nullptr, int x = 0, int y = 0, int width = 200, int height = 100) {
    HWND window = CreateWindowExA(0, kClassName, "log", style, x, y, width, height, parent, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    if (window != nullptr) made_.push_back(window);
    return window;
  }

  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    for (UINT m : watched()) {
      if (m == message) log().push_back({window, message, wParam});
    }
    if (message == WM_NCCREATE && answers().ncCreate != TRUE) return answers().ncCreate;
    if (message == WM_CREATE && answers().create != 0) return answers().create;
    return DefWindowProcA(window, message, wParam, lParam);
  }

 private:
  std::vector<HWND> made_;
};
