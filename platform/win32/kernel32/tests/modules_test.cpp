#include <dlfcn.h>

#include <string>
#include <vector>

#include "test_support.h"

namespace {

using Modules = Win32Test;

FARPROC address(HANDLE(WINAPI* function)(LPCWSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD, HANDLE)) {
  return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(function));
}

TEST_F(Modules, SystemLibraryNamesIgnoreCaseAndDll) {
  HMODULE kernel32 = GetModuleHandleA("KERNEL32");
  ASSERT_NE(kernel32, nullptr);
  for (const char* name : {"KERNEL32", "kernel32", "kernel32.dll", "Kernel32.DLL"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(LoadLibraryA(name), kernel32);
    EXPECT_EQ(GetModuleHandleA(name), kernel32);
  }
  // System libraries stay loaded however often they are freed.
  EXPECT_TRUE(FreeLibrary(kernel32));
  EXPECT_NE(GetProcAddress(kernel32, "CreateFileA"), nullptr);
}

TEST_F(Modules, ExportsAreTheFunctionsThemselves) {
  HMODULE kernel32 = LoadLibraryA("KERNEL32");
  const FARPROC found = GetProcAddress(kernel32, "CreateFileW");
  ASSERT_EQ(found, address(&CreateFileW));

  using CreateFileWFunction = HANDLE(WINAPI*)(LPCWSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD, HANDLE);
  const auto createFile = reinterpret_cast<CreateFileWFunction>(reinterpret_cast<void (*)()>(found));
  std::u16string path;
  for (char c : temp / "made-through-pointer") path += static_cast<char16_t>(c);
  HANDLE file = createFile(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(CloseHandle(file));
  FreeLibrary(kernel32);
}

// The export tables hold Win32 functions only: each name is a C function the substitute
// defines under that name, never a test control.
TEST_F(Modules, ExportTablesHoldOnlyWin32Functions) {
  void* substitute = dlopen(KZV_VERSIONED_MODULE, RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(substitute, nullptr);
  const std::vector<std::string> names = win32test::systemExports();
  EXPECT_GT(names.size(), 100u);
  for (const std::string& name : names) {
    EXPECT_NE(dlsym(substitute, name.c_str()), nullptr) << name << " is no C function of the substitute";
  }
  dlclose(substitute);
}

TEST_F(Modules, RemovedExportIsNotFoundUntilRestored) {
  HMODULE kernel32 = LoadLibraryA("KERNEL32");
  ASSERT_TRUE(win32test::removeExport("kernel32.dll", "CreateFileW"));
  SetLastError(0);
  EXPECT_EQ(GetProcAddress(kernel32, "CreateFileW"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  EXPECT_NE(GetProcAddress(kernel32, "CreateFileA"), nullptr);

  ASSERT_TRUE(win32test::restoreExport("KERNEL32", "CreateFileW"));
  EXPECT_EQ(GetProcAddress(kernel32, "CreateFileW"), address(&CreateFileW));

  ASSERT_TRUE(win32test::removeExport("KERNEL32", "CreateFileW"));
  win32test::reset();
  EXPECT_NE(GetProcAddress(kernel32, "CreateFileW"), nullptr);

  EXPECT_FALSE(win32test::removeExport("KERNEL32", "NoSuchFunction"));
  EXPECT_FALSE(win32test::removeExport("NOSUCHLIB", "CreateFileW"));
}

TEST_F(Modules, UnknownLibrariesAndExportsFail) {
  SetLastError(0);
  EXPECT_EQ(LoadLibraryA("NOSUCHLIBRARY"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  EXPECT_EQ(LoadLibraryA((temp / "missing.dll").c_str()), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  EXPECT_EQ(GetModuleHandleA("NOSUCHLIBRARY"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));

  HMODULE kernel32 = GetModuleHandleA("KERNEL32");
  for (LPCSTR name : {"NoSuchFunction", "createfilea", reinterpret_cast<LPCSTR>(1)}) {
    SetLastError(0);
    EXPECT_EQ(GetProcAddress(kernel32, name), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  }

  int notAModule = 0;
  SetLastError(0);
  EXPECT_EQ(GetProcAddress(reinterpret_cast<HMODULE>(&notAModule), "CreateFileA"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  EXPECT_FALSE(FreeLibrary(reinterpret_cast<HMODULE>(&notAModule)));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(Modules, ModuleFilesAreLoadedAndCounted) {
  Dl_info info{};
  ASSERT_NE(dladdr(reinterpret_cast<void*>(&GetTickCount), &info), 0);
  const std::string file = info.dli_fname;
  const std::string name = file.substr(file.rfind('/') + 1);

  HMODULE first = LoadLibraryA(file.c_str());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(LoadLibraryA(file.c_str()), first);
  EXPECT_EQ(GetModuleHandleA(name.c_str()), first);
  EXPECT_EQ(GetProcAddress(first, "GetTickCount"),
            reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&GetTickCount)));

  EXPECT_TRUE(FreeLibrary(first));
  EXPECT_EQ(GetModuleHandleA(name.c_str()), first);
  EXPECT_TRUE(FreeLibrary(first));
  EXPECT_EQ(GetModuleHandleA(name.c_str()), nullptr);
  EXPECT_FALSE(FreeLibrary(first));
}

TEST_F(Modules, NullModuleIsTheMainProgram) {
  HMODULE program = GetModuleHandleA(nullptr);
  ASSERT_NE(program, nullptr);
  EXPECT_NE(program, GetModuleHandleA("KERNEL32"));
  EXPECT_NE(GetProcAddress(nullptr, "GetTickCount"), nullptr);
}

}  // namespace
