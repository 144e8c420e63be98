// The simulated registry's starting keys and its test controls.
#include <functional>
#include <string>

#include "test_support.h"

namespace {

using Registry = Win32Test;

const char kQuickTimeKey[] = "Software\\Apple Computer, Inc.\\QuickTime";

// A string value as RegQueryValueExA gives it, or "(error N)".
std::string ReadString(HKEY root, const char* path, const char* name) {
  HKEY key = nullptr;
  if (LONG error = RegOpenKeyExA(root, path, 0, KEY_READ, &key); error != ERROR_SUCCESS) {
    return "(error " + std::to_string(error) + ")";
  }
  char buffer[MAX_PATH] = {};
  DWORD size = sizeof buffer;
  const LONG error = RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size);
  RegCloseKey(key);
  return error == ERROR_SUCCESS ? std::string(buffer) : "(error " + std::to_string(error) + ")";
}

TEST_F(Registry, StartsWithTheQuickTimeInstallation) {
  EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, kQuickTimeKey, "QTSysDir"), win32test::quickTimeFolder());
  EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, kQuickTimeKey, "QTExtDir"), "(error 2)");
}

TEST_F(Registry, TestsChangeValuesAndResetRestoresThem) {
  win32test::setRegistryString(HKEY_LOCAL_MACHINE, kQuickTimeKey, "QTExtDir", "C:\\Extensions");
  win32test::deleteRegistryValue(HKEY_LOCAL_MACHINE, kQuickTimeKey, "QTSysDir");
  EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, kQuickTimeKey, "QTExtDir"), "C:\\Extensions");
  EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, kQuickTimeKey, "QTSysDir"), "(error 2)");

  win32test::deleteRegistryKey(HKEY_LOCAL_MACHINE, "Software\\Apple Computer, Inc.");
  EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, kQuickTimeKey, "QTExtDir"), "(error 2)");

  win32test::reset();
  EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, kQuickTimeKey, "QTSysDir"), win32test::quickTimeFolder());
  EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, kQuickTimeKey, "QTExtDir"), "(error 2)");
}

TEST_F(Registry, ChosenCallFails) {
  win32test::failAnyCall(2, ERROR_ACCESS_DENIED, "advapi32");
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kQuickTimeKey, 0, KEY_READ, &key), ERROR_SUCCESS);
  EXPECT_EQ(RegQueryValueExA(key, "QTSysDir", nullptr, nullptr, nullptr, nullptr), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegQueryValueExA(key, "QTSysDir", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS) << "once";
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

// Each registry call fails by name, with the usual error or the one chosen, and changes
// nothing.
TEST_F(Registry, EachCallFailsByName) {
  const char kKey[] = "Software\\KZV\\Failing";
  win32test::setRegistryString(HKEY_CURRENT_USER, kKey, "kept", "value");
  const struct {
    const char* function;
    std::function<LONG()> call;
  } calls[] = {
      {"RegOpenKeyExA",
       [&] {
         HKEY key = nullptr;
         const LONG error = RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key);
         if (error == ERROR_SUCCESS) RegCloseKey(key);
         return error;
       }},
      {"RegCreateKeyExA",
       [&] {
         HKEY key = nullptr;
         const LONG error =
             RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
         if (error == ERROR_SUCCESS) RegCloseKey(key);
         return error;
       }},
      {"RegQueryValueExA",
       [&] { return RegQueryValueExA(HKEY_CURRENT_USER, "x", nullptr, nullptr, nullptr, nullptr); }},
      {"RegSetValueExA",
       [&] { return RegSetValueExA(HKEY_CURRENT_USER, "x", 0, REG_SZ, reinterpret_cast<const BYTE*>("1"), 2); }},
      {"RegDeleteValueA", [&] { return RegDeleteValueA(HKEY_CURRENT_USER, "x"); }},
      {"RegDeleteKeyA", [&] { return RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\KZV\\Gone"); }},
  };
  for (const auto& c : calls) {
    win32test::failCall(c.function, 1);
    win32test::failCall(c.function, 2, ERROR_ACCESS_DENIED);
    EXPECT_EQ(c.call(), ERROR_NOT_ENOUGH_MEMORY) << c.function;
    EXPECT_EQ(c.call(), ERROR_ACCESS_DENIED) << c.function;
    EXPECT_EQ(ReadString(HKEY_CURRENT_USER, kKey, "kept"), "value") << c.function;
  }
}

TEST_F(Registry, OpenKeysAreHandlesOfTheProcess) {
  const size_t before = win32test::openHandles();
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kQuickTimeKey, 0, KEY_READ, &key), ERROR_SUCCESS);
  EXPECT_EQ(win32test::openHandles(), before + 1);
  EXPECT_FALSE(CloseHandle(key)) << "registry keys close with RegCloseKey";
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  EXPECT_EQ(win32test::openHandles(), before);
}

}  // namespace
