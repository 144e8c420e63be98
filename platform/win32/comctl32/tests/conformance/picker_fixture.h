// A parent window that writes down the date changes its pickers tell it, and the pickers a
// case makes on it, destroyed after it. Public Win32 API only.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include <windows.h>
#include <commctrl.h>

#include "window_fixture.h"

inline SYSTEMTIME Date(WORD year, WORD month, WORD day) { return {year, month, 0, day, 0, 0, 0, 0}; }

class PickerFixture : public ::testing::Test {
 protected:
  static constexpr const char* kParentClass = "KzvPickerParent";

  struct Told {
    HWND from;
    DWORD flags;
    SYSTEMTIME date;
  };

  void SetUp() override {
    told().clear();
    const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_DATE_CLASSES};
    ASSERT_TRUE(InitCommonControlsEx(&classes));
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = ParentProcedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = kParentClass;
    ASSERT_NE(RegisterClassA(&windowClass), 0) << "error " << GetLastError();
    parent_ = CreateWindowExA(0, kParentClass, "parent", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(parent_, nullptr) << "error " << GetLastError();
  }

  void TearDown() override {
    DestroyWindow(parent_);
    EXPECT_TRUE(UnregisterClassA(kParentClass, GetModuleHandleA(nullptr))) << "error " << GetLastError();
  }

  HWND parent() const { return parent_; }

  HWND makePicker(DWORD style = 0) {
    return CreateWindowExA(0, DATETIMEPICK_CLASSA, "DateTime", WS_CHILD | WS_VISIBLE | WS_BORDER | style, -1, -1, 102,
                           25, parent_, nullptr, GetModuleHandleA(nullptr), nullptr);
  }

  // A picker showing `date` as dd.MM.yyyy, with the keyboard focus.
  HWND focusedPicker(const SYSTEMTIME& date) {
    HWND picker = makePicker();
    if (picker == nullptr) return nullptr;
    SendMessageA(picker, DTM_SETFORMATA, 0, reinterpret_cast<LPARAM>("dd.MM.yyyy"));
    SendMessageA(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&date));
    SetFocus(picker);
    return picker;
  }

  static std::vector<Told>& told() {
    static std::vector<Told> changes;
    return changes;
  }

  static SYSTEMTIME DateOf(HWND picker, LRESULT expected = GDT_VALID) {
    SYSTEMTIME date{};
    EXPECT_EQ(SendMessageA(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&date)), expected);
    return date;
  }

 private:
  static LRESULT CALLBACK ParentProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFY) {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header->code == DTN_DATETIMECHANGE) {
        const auto* change = reinterpret_cast<const NMDATETIMECHANGE*>(lParam);
        told().push_back({header->hwndFrom, change->dwFlags, change->st});
      }
      return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
  }

  HWND parent_ = nullptr;
};
