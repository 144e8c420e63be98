// How the registry functions answer, as Windows answers: keys made and removed under
// HKEY_CURRENT_USER for the test, values read with every size of buffer.
#include <cstring>
#include <string>

#include "conformance.h"

namespace {

const char kTestKey[] = "Software\\KZV Conformance\\Registry";

class RegistryConformance : public ::testing::Test {
 protected:
  void SetUp() override {
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kTestKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                              nullptr, &key, &disposition),
              ERROR_SUCCESS);
    const char text[] = "hello";
    ASSERT_EQ(RegSetValueExA(key, "Greeting", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text),
              ERROR_SUCCESS);
    const DWORD number = 0x12345678;
    ASSERT_EQ(RegSetValueExA(key, "Number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number),
              ERROR_SUCCESS);
  }
  void TearDown() override {
    RegCloseKey(key);
    RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\KZV Conformance\\Registry\\Inner");
    RegDeleteKeyA(HKEY_CURRENT_USER, kTestKey);
    RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\KZV Conformance");
  }

  HKEY key = nullptr;
};

TEST(RegistryDeclarations, ConstantsHaveWindowsValues) {
  EXPECT_EQ(reinterpret_cast<ULONG_PTR>(HKEY_CURRENT_USER), 0x80000001ul);
  EXPECT_EQ(reinterpret_cast<ULONG_PTR>(HKEY_LOCAL_MACHINE), 0x80000002ul);
  EXPECT_EQ(static_cast<DWORD>(KEY_READ), 0x20019ul);
  EXPECT_EQ(static_cast<DWORD>(KEY_ALL_ACCESS), 0xF003Ful);
  EXPECT_EQ(static_cast<DWORD>(REG_SZ), 1ul);
  EXPECT_EQ(static_cast<DWORD>(REG_DWORD), 4ul);
  EXPECT_EQ(static_cast<DWORD>(REG_CREATED_NEW_KEY), 1ul);
  EXPECT_EQ(static_cast<DWORD>(ERROR_MORE_DATA), 234ul);
  EXPECT_EQ(static_cast<DWORD>(ERROR_KEY_DELETED), 1018ul);
}

TEST_F(RegistryConformance, StringValueWithEveryBufferSize) {
  DWORD type = 0;
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueExA(key, "Greeting", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(size, 6u) << "the size counts the NUL it was stored with";

  char small[3] = {};
  size = sizeof small;
  EXPECT_EQ(RegQueryValueExA(key, "Greeting", nullptr, &type, reinterpret_cast<BYTE*>(small), &size),
            ERROR_MORE_DATA);
  EXPECT_EQ(size, 6u);

  char buffer[16] = {};
  size = sizeof buffer;
  EXPECT_EQ(RegQueryValueExA(key, "GREETING", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size),
            ERROR_SUCCESS)
      << "value names ignore case";
  EXPECT_EQ(size, 6u);
  EXPECT_STREQ(buffer, "hello");

  EXPECT_EQ(RegQueryValueExA(key, "Greeting", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS)
      << "only whether it exists";
  EXPECT_EQ(RegQueryValueExA(key, "Greeting", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), nullptr),
            ERROR_INVALID_PARAMETER)
      << "data without a size";
}

TEST_F(RegistryConformance, NumberAndMissingValues) {
  DWORD type = 0;
  DWORD number = 0;
  DWORD size = sizeof number;
  EXPECT_EQ(RegQueryValueExA(key, "Number", nullptr, &type, reinterpret_cast<BYTE*>(&number), &size), ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(number, 0x12345678u);

  size = sizeof number;
  EXPECT_EQ(RegQueryValueExA(key, "Absent", nullptr, &type, reinterpret_cast<BYTE*>(&number), &size),
            ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegQueryValueExA(key, nullptr, nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND)
      << "the default value was never set";

  EXPECT_EQ(RegDeleteValueA(key, "Number"), ERROR_SUCCESS);
  EXPECT_EQ(RegQueryValueExA(key, "Number", nullptr, nullptr, nullptr, nullptr), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteValueA(key, "Number"), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryConformance, OpeningKeys) {
  HKEY opened = reinterpret_cast<HKEY>(1);
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\KZV Conformance\\No Such Key", 0, KEY_READ, &opened),
            ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(opened, nullptr) << "a failed open answers no key";

  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\kzv conformance\\REGISTRY", 0, KEY_READ, &opened),
            ERROR_SUCCESS)
      << "key names ignore case";
  EXPECT_EQ(RegQueryValueExA(opened, "Greeting", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(opened), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(opened), ERROR_INVALID_HANDLE) << "a key is closed once";

  HKEY parent = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\KZV Conformance", 0, KEY_READ, &parent), ERROR_SUCCESS);
  ASSERT_EQ(RegOpenKeyExA(parent, "Registry", 0, KEY_READ, &opened), ERROR_SUCCESS) << "relative to an open key";
  EXPECT_EQ(RegCloseKey(opened), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(parent), ERROR_SUCCESS);
}

TEST_F(RegistryConformance, CreatingAndDeletingKeys) {
  HKEY inner = nullptr;
  DWORD disposition = 0;
  ASSERT_EQ(RegCreateKeyExA(key, "Inner", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &inner,
                            &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
  HKEY again = nullptr;
  ASSERT_EQ(RegCreateKeyExA(key, "Inner", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &again,
                            &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
  EXPECT_EQ(RegCloseKey(again), ERROR_SUCCESS);

  EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, kTestKey), ERROR_ACCESS_DENIED) << "it still has a subkey";
  EXPECT_EQ(RegDeleteKeyA(key, "Inner"), ERROR_SUCCESS);
  EXPECT_EQ(RegQueryValueExA(inner, "Anything", nullptr, nullptr, nullptr, nullptr), ERROR_KEY_DELETED)
      << "a key deleted while open";
  EXPECT_EQ(RegCloseKey(inner), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKeyA(key, "Inner"), ERROR_FILE_NOT_FOUND);
}

}  // namespace
