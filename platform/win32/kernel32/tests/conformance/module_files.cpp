// Module files loaded by their paths: a system library, and the suite's own module file
// found again by its base name.
#include "conformance.h"

#include "probe_module.h"
#include "versioned_module.h"

namespace {

TEST(ModuleFiles, SystemLibraryLoadsByPath) {
  const std::string path = versionedModule();
  HMODULE library = LoadLibraryA(path.c_str());
  ASSERT_NE(library, nullptr) << path << ": error " << GetLastError();
  EXPECT_NE(GetProcAddress(library, "GetTickCount"), nullptr) << "error " << GetLastError();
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

// Loaded by its path, a module file is found again by its base name (in any case, ".dll"
// optional); each load is one more reference, and the last FreeLibrary unloads it.
TEST(ModuleFiles, LoadedByPathFoundByBaseName) {
  SetLastError(0);
  EXPECT_EQ(GetModuleHandleA(kProbeModuleName), nullptr) << "not loaded yet";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  const std::string path = probeModule();
  HMODULE module = LoadLibraryA(path.c_str());
  ASSERT_NE(module, nullptr) << path << ": error " << GetLastError();
  for (const char* name : {"KzvProbe.dll", "kzvprobe.DLL", "KzvProbe"}) {
    EXPECT_EQ(GetModuleHandleA(name), module) << name << ": error " << GetLastError();
  }
  HMODULE byName = LoadLibraryA(kProbeModuleName);
  EXPECT_EQ(byName, module) << "error " << GetLastError();
  HMODULE byPath = LoadLibraryA(path.c_str());
  EXPECT_EQ(byPath, module) << "error " << GetLastError();
  using Answer = int (*)();
  const auto answer = reinterpret_cast<Answer>(reinterpret_cast<void (*)()>(GetProcAddress(module, "ProbeAnswer")));
  ASSERT_NE(answer, nullptr) << "error " << GetLastError();
  EXPECT_EQ(answer(), 42);

  EXPECT_TRUE(FreeLibrary(byPath)) << "error " << GetLastError();
  EXPECT_TRUE(FreeLibrary(byName)) << "error " << GetLastError();
  EXPECT_EQ(GetModuleHandleA(kProbeModuleName), module) << "one reference left";
  EXPECT_TRUE(FreeLibrary(module)) << "error " << GetLastError();
  SetLastError(0);
  EXPECT_EQ(GetModuleHandleA(kProbeModuleName), nullptr) << "the last FreeLibrary unloads it";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  SetLastError(0);
  EXPECT_EQ(LoadLibraryA(kProbeModuleName), nullptr) << "no search finds it by its base name alone";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

}  // namespace
