// A system library loaded as a module file, by its path.
#include "conformance.h"

#include "versioned_module.h"

namespace {

// Loads a library by path, looks up one function it has and one it lacks, and frees it; a second
// test names a file that does not exist.
TEST(ModuleFiles, SystemLibraryLoadsByPath) {
  const std::string path = versionedModule();
  HMODULE library = LoadLibraryA(path.c_str());
  ASSERT_NE(library, nullptr) << path << ": error " << GetLastError();
  EXPECT_NE(GetProcAddress(library, "GetTickCount"), nullptr) << "error " << GetLastError();
  // Cleared so that the code read below can only come from the failed lookup.
  SetLastError(0);
  EXPECT_EQ(GetProcAddress(library, "NoSuchFunctionAnywhere"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  EXPECT_TRUE(FreeLibrary(library));
}

TEST(ModuleFiles, MissingFileIsNoModule) {
  SetLastError(0);
  EXPECT_EQ(LoadLibraryA("C:\\no such folder here\\no such library.dll"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

}  // namespace
