// The system directory, and loading a system library from it by path.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

// Empty on failure. The function answers the length without the NUL when the path fits, 0 on an
// error, and the size needed when the buffer is too small; the last is cut to 0 so that the string
// never reads past the buffer.
std::string SystemDirectory() {
  char buffer[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryA(buffer, MAX_PATH);
  return std::string(buffer, length < MAX_PATH ? length : 0);
}

TEST(SystemDirectoryConformance, LengthAndRequiredSize) {
  const std::string folder = SystemDirectory();
  ASSERT_FALSE(folder.empty());
  const UINT length = static_cast<UINT>(folder.size());
  EXPECT_EQ(GetSystemDirectoryA(nullptr, 0), length + 1) << "the size a buffer needs, with the NUL";

  char exact[MAX_PATH] = {};
  // The sizes given are smaller than the real buffer, to try the limit. A directory of 19
  // characters needs 20: a size of 19 answers 20, and a size of 20 answers 19.
  EXPECT_EQ(GetSystemDirectoryA(exact, length), length + 1) << "no room for the NUL";
  EXPECT_EQ(GetSystemDirectoryA(exact, length + 1), length);
  EXPECT_EQ(folder, exact);

  const DWORD attributes = GetFileAttributesA(folder.c_str());
  ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES) << "error " << GetLastError();
  EXPECT_NE(attributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
}

TEST(SystemDirectoryConformance, SystemLibraryLoadsByPath) {
  const std::string path = SystemDirectory() + "\\kernel32.dll";
  HMODULE library = LoadLibraryA(path.c_str());
  ASSERT_NE(library, nullptr) << path << ": error " << GetLastError();
  EXPECT_NE(GetProcAddress(library, "GetTickCount"), nullptr) << "error " << GetLastError();
  // Cleared first, so that the error read below comes from this failed lookup.
  SetLastError(0);
  EXPECT_EQ(GetProcAddress(library, "NoSuchFunctionAnywhere"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  EXPECT_TRUE(FreeLibrary(library));
}

}  // namespace
