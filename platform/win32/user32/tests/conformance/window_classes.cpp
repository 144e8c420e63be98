#include "window_fixture.h"

namespace {

using WindowClasses = WindowFixture;

TEST_F(WindowClasses, OneRegistrationPerNameFoundWithoutCaseOrByAtom) {
  WNDCLASSA again{};
  again.lpfnWndProc = DefWindowProcA;
  again.hInstance = instance();
  again.lpszClassName = kClassName;
  SetLastError(0);
  EXPECT_EQ(RegisterClassA(&again), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));

  HWND byName = CreateWindowExA(0, "KZVCONFORMANCEwindow", "", 0, 0, 0, 10, 10, nullptr, nullptr, instance(), nullptr);
  EXPECT_NE(byName, nullptr) << "error " << GetLastError();
  HWND byAtom = CreateWindowExA(0, MAKEINTATOM(atom()), "", 0, 0, 0, 10, 10, nullptr, nullptr, instance(), nullptr);
  EXPECT_NE(byAtom, nullptr) << "error " << GetLastError();
  EXPECT_TRUE(DestroyWindow(byName));
  EXPECT_TRUE(DestroyWindow(byAtom));
}

TEST_F(WindowClasses, UnknownClassMakesNoWindow) {
  SetLastError(0);
  EXPECT_EQ(CreateWindowExA(0, "KzvNoSuchClass", "", 0, 0, 0, 10, 10, nullptr, nullptr, instance(), nullptr), nullptr);
  ExpectLastError(ERROR_CANNOT_FIND_WND_CLASS, ERROR_CLASS_DOES_NOT_EXIST);
}

TEST_F(WindowClasses, StaysWhileAWindowOfItLives) {
  HWND window = make(WS_OVERLAPPEDWINDOW);
  ASSERT_NE(window, nullptr) << "error " << GetLastError();
  SetLastError(0);
  EXPECT_FALSE(UnregisterClassA(kClassName, instance()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_HAS_WINDOWS));
  EXPECT_TRUE(DestroyWindow(window));

  EXPECT_TRUE(UnregisterClassA(kClassName, instance())) << "error " << GetLastError();
  SetLastError(0);
  EXPECT_FALSE(UnregisterClassA(kClassName, instance()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_DOES_NOT_EXIST));
  SetUp();  // the fixture unregisters it again
}

}  // namespace
