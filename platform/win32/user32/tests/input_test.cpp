// The keyboard's held keys and failures, and the double-click time's bounds, through the
// test controls.
#include <win32_test_machine.h>
#include <win32_test_windows.h>

#include "test_support.h"

namespace {

using Input = Win32Test;

TEST_F(Input, AHeldKeyIsDownUntilReleased) {
  EXPECT_EQ(GetAsyncKeyState('K'), 0);
  win32test::holdKey('K');
  win32test::holdKey(VK_SHIFT);
  EXPECT_LT(GetAsyncKeyState('K'), 0);
  EXPECT_LT(GetAsyncKeyState(VK_SHIFT), 0);
  EXPECT_EQ(GetAsyncKeyState('L'), 0);
  win32test::releaseKey('K');
  EXPECT_EQ(GetAsyncKeyState('K'), 0);
  win32test::reset();
  EXPECT_EQ(GetAsyncKeyState(VK_SHIFT), 0);
}

TEST_F(Input, TheLayoutQueriesFailWhenATestSaysSo) {
  win32test::failCall("GetKeyboardLayout", 1);
  EXPECT_EQ(GetKeyboardLayout(0), nullptr);
  EXPECT_EQ(GetKeyboardLayout(0), reinterpret_cast<HKL>(0x04090409));
  char name[KL_NAMELENGTH] = "unread";
  win32test::failCall("GetKeyboardLayoutNameA", 1, ERROR_ACCESS_DENIED);
  EXPECT_FALSE(GetKeyboardLayoutNameA(name));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_STREQ(name, "unread");
  EXPECT_TRUE(GetKeyboardLayoutNameA(name));
  EXPECT_STREQ(name, "00000409");
}

TEST_F(Input, TheDoubleClickTimeIsBoundedAndReset) {
  const struct {
    UINT set, got;
  } cases[] = {{200, 200}, {5000, 5000}, {5001, 5000}, {0xFFFFFFFF, 5000}, {1, 1}, {0, 500}};
  for (const auto& c : cases) {
    EXPECT_TRUE(SetDoubleClickTime(c.set));
    EXPECT_EQ(GetDoubleClickTime(), c.got) << c.set;
  }
  SetDoubleClickTime(1234);
  win32test::reset();
  EXPECT_EQ(GetDoubleClickTime(), 500u);
}

}  // namespace
