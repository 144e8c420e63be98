#include "test_support.h"

namespace {

using Handles = Win32Test;

TEST_F(Handles, CloseHandleOnABadHandleFails) {
  int notAHandle = 0;
  for (HANDLE bad : {HANDLE(nullptr), INVALID_HANDLE_VALUE, HANDLE(&notAHandle), HANDLE(0x104)}) {
    SetLastError(0);
    EXPECT_FALSE(CloseHandle(bad));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  }
}

TEST_F(Handles, ClosedHandleStaysInvalid) {
  writeFile(temp / "f", "x");
  HANDLE first = CreateFileA((temp / "f").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(first, INVALID_HANDLE_VALUE);
  EXPECT_EQ(win32test::openHandles(), 1u);
  ASSERT_TRUE(CloseHandle(first));
  EXPECT_EQ(win32test::openHandles(), 0u);

  // A newer handle does not take the closed one's value.
  HANDLE second = CreateFileA((temp / "f").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(second, first);
  SetLastError(0);
  EXPECT_FALSE(CloseHandle(first));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_TRUE(CloseHandle(second));
}

TEST_F(Handles, FileAndFindHandlesAreNotInterchangeable) {
  writeFile(temp / "f", "x");
  HANDLE file = CreateFileA((temp / "f").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  WIN32_FIND_DATAA data;
  HANDLE search = FindFirstFileA((temp / "*").c_str(), &data);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  EXPECT_EQ(win32test::openHandles(), 2u);

  EXPECT_FALSE(FindClose(file));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(CloseHandle(search));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(FindNextFileA(file, &data));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  DWORD high;
  EXPECT_EQ(GetFileSize(search, &high), INVALID_FILE_SIZE);

  // Both still work.
  EXPECT_EQ(GetFileSize(file, &high), 1u);
  EXPECT_TRUE(FindNextFileA(search, &data));
  EXPECT_TRUE(CloseHandle(file));
  EXPECT_TRUE(FindClose(search));
}

}  // namespace
