// GetWindowsDirectoryA and GetSystemDirectoryA.
#include <cstring>

#include "conformance.h"

namespace {

using FolderFunction = UINT(WINAPI*)(LPSTR, UINT);

struct Function {
  const char* name;
  FolderFunction call;
};
const Function kFunctions[] = {{"GetWindowsDirectoryA", &GetWindowsDirectoryA},
                               {"GetSystemDirectoryA", &GetSystemDirectoryA}};

TEST(SystemFolders, AnswerAnExistingFolderAndItsLength) {
  for (const Function& f : kFunctions) {
    char buffer[MAX_PATH] = {};
    const UINT length = f.call(buffer, MAX_PATH);
    ASSERT_GT(length, 0u) << f.name << ", error " << GetLastError();
    EXPECT_EQ(length, std::strlen(buffer)) << f.name;
    EXPECT_TRUE(isFolder(buffer)) << f.name << " gave " << buffer;
    EXPECT_NE(exportOf("KERNEL32", f.name), nullptr) << f.name;
  }
}

TEST(SystemFolders, ASmallBufferGetsTheSizeNeeded) {
  for (const Function& f : kFunctions) {
    char buffer[MAX_PATH] = {};
    const UINT length = f.call(buffer, MAX_PATH);
    EXPECT_EQ(f.call(nullptr, 0), length + 1) << f.name;
    char small[2] = {'#', '#'};
    EXPECT_EQ(f.call(small, length < 2 ? length : 2), length + 1) << f.name;
    EXPECT_EQ(f.call(buffer, length + 1), length) << f.name;
  }
}

}  // namespace
