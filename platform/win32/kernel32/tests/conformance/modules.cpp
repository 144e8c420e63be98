// LoadLibraryA, GetProcAddress, FreeLibrary and GetModuleHandleA with the system library
// the plug-ins look functions up in, and with one that is not there.
#include "conformance.h"

namespace {

TEST(Modules, SystemLibraryByItsNames) {
  HMODULE kernel = LoadLibraryA("KERNEL32");
  ASSERT_NE(kernel, nullptr) << "error " << GetLastError();
  for (const char* name : {"kernel32.dll", "Kernel32.DLL", "KERNEL32"}) {
    HMODULE again = LoadLibraryA(name);
    EXPECT_EQ(again, kernel) << name << ", error " << GetLastError();
    EXPECT_EQ(GetModuleHandleA(name), kernel) << name;
    EXPECT_TRUE(FreeLibrary(again)) << name << ", error " << GetLastError();
  }
  EXPECT_TRUE(FreeLibrary(kernel)) << "error " << GetLastError();
  // The process itself keeps it loaded.
  EXPECT_EQ(GetModuleHandleA("KERNEL32"), kernel);
  EXPECT_NE(GetModuleHandleA(nullptr), nullptr);
}

TEST(Modules, FunctionsByName) {
  HMODULE kernel = LoadLibraryA("KERNEL32");
  ASSERT_NE(kernel, nullptr) << "error " << GetLastError();
  using GetTickCountFunction = DWORD(WINAPI*)();
  const auto tickCount =
      reinterpret_cast<GetTickCountFunction>(reinterpret_cast<void (*)()>(GetProcAddress(kernel, "GetTickCount")));
  ASSERT_NE(tickCount, nullptr) << "error " << GetLastError();
  EXPECT_LT(tickCount() - GetTickCount(), 1000ul);
  EXPECT_NE(GetProcAddress(kernel, "CreateFileW"), nullptr) << "error " << GetLastError();

  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(GetProcAddress(kernel, "NoSuchFunctionKZV"), nullptr);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_PROC_NOT_FOUND});
  FreeLibrary(kernel);
}

TEST(Modules, MissingLibrary) {
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(LoadLibraryA("NoSuchLibraryKZV"), nullptr);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_MOD_NOT_FOUND});
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(GetModuleHandleA("NoSuchLibraryKZV"), nullptr);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_MOD_NOT_FOUND});
}

// The window-long functions as a program that chooses them at start finds them: User32.dll
// by that name, each export the function itself, and the library freed again.
TEST(Modules, WindowLongFunctionsOfUser32) {
  HMODULE user32 = LoadLibraryA("User32.dll");
  ASSERT_NE(user32, nullptr) << "error " << GetLastError();
  using AnyFunction = void (*)();  // the one function type every function converts to and back
  const struct {
    const char* name;
    AnyFunction function;
  } exports[] = {
      {"GetWindowLongA", reinterpret_cast<AnyFunction>(&GetWindowLongA)},
      {"SetWindowLongA", reinterpret_cast<AnyFunction>(&SetWindowLongA)},
      {"GetWindowLongW", reinterpret_cast<AnyFunction>(&GetWindowLongW)},
      {"SetWindowLongW", reinterpret_cast<AnyFunction>(&SetWindowLongW)},
  };
  for (const auto& e : exports) {
    EXPECT_EQ(reinterpret_cast<AnyFunction>(GetProcAddress(user32, e.name)), e.function) << e.name;
  }
  EXPECT_TRUE(FreeLibrary(user32)) << "error " << GetLastError();
}

}  // namespace
