// File version information of a module file, read and looked up as Windows does.
#include <cstdio>
#include <string>
#include <vector>

#include "conformance.h"
#include "probe_module.h"
#include "versioned_module.h"

namespace {

class VersionConformance : public ::testing::Test {
 protected:
  void SetUp() override {
    DWORD handle = 77;
    const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &handle);
    ASSERT_GT(size, 0u) << path << ": error " << GetLastError();
    EXPECT_EQ(handle, 0u);
    block.resize(size);
    ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), 0, size, block.data())) << "error " << GetLastError();
  }

  // The value at `path`, or nothing (its length in `length`).
  void* Query(const char* subBlock, UINT& length) {
    void* value = nullptr;
    length = 0;
    return VerQueryValueA(block.data(), subBlock, &value, &length) ? value : nullptr;
  }

  const std::string path = versionedModule();
  std::vector<unsigned char> block;
};

TEST_F(VersionConformance, FixedInformationAndItsText) {
  UINT length = 0;
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(Query("\\", length));
  ASSERT_NE(fixed, nullptr) << "error " << GetLastError();
  EXPECT_EQ(length, sizeof(VS_FIXEDFILEINFO));
  EXPECT_EQ(fixed->dwSignature, VS_FFI_SIGNATURE);
  EXPECT_GE(fixed->dwFileVersionMS >> 16, 5u);

  const auto* translation = static_cast<const DWORD*>(Query("\\VarFileInfo\\Translation", length));
  ASSERT_NE(translation, nullptr) << "error " << GetLastError();
  EXPECT_EQ(length, 4u);
  char name[64];
  std::snprintf(name, sizeof name, "\\StringFileInfo\\%04lx%04lx\\FileVersion", *translation & 0xFFFF,
                *translation >> 16);
  const auto* text = static_cast<const char*>(Query(name, length));
  ASSERT_NE(text, nullptr) << name << ": error " << GetLastError();
  char expected[64];
  std::snprintf(expected, sizeof expected, "%lu.%lu.%lu.%lu", fixed->dwFileVersionMS >> 16,
                fixed->dwFileVersionMS & 0xFFFF, fixed->dwFileVersionLS >> 16, fixed->dwFileVersionLS & 0xFFFF);
  EXPECT_EQ(std::string(text).rfind(expected, 0), 0u) << text;
  EXPECT_EQ(length, std::string(text).size() + 1) << "the length counts the NUL";
}

TEST_F(VersionConformance, NodesWithoutValueAndMissingNodes) {
  UINT length = 99;
  EXPECT_NE(Query("\\VarFileInfo", length), nullptr);
  EXPECT_EQ(length, 0u);
  SetLastError(0);
  EXPECT_EQ(Query("\\StringFileInfo\\040904b0\\NoSuchValue", length), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_TYPE_NOT_FOUND));
}

TEST_F(VersionConformance, ShortBufferTakesThePartThatFits) {
  unsigned char start[10] = {};
  EXPECT_TRUE(GetFileVersionInfoA(path.c_str(), 0, sizeof start, start)) << "error " << GetLastError();
  EXPECT_EQ(start[0] | start[1] << 8, block[0] | block[1] << 8) << "the block's own length comes first";
}

TEST(VersionDeclarations, RecordAndConstants) {
  EXPECT_EQ(sizeof(VS_FIXEDFILEINFO), 52u);
  EXPECT_EQ(static_cast<DWORD>(VS_FFI_SIGNATURE), 0xFEEF04BDul);
  EXPECT_EQ(static_cast<DWORD>(ERROR_RESOURCE_DATA_NOT_FOUND), 1812ul);
  EXPECT_EQ(static_cast<DWORD>(ERROR_RESOURCE_TYPE_NOT_FOUND), 1813ul);
}

TEST(VersionConformanceFiles, MissingFileHasNoVersion) {
  DWORD handle = 0;
  SetLastError(0);
  EXPECT_EQ(GetFileVersionInfoSizeA("C:\\no such folder here\\no such file.dll", &handle), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

// No version information in the file: 0 and the error from both calls, the handle 0.
void ExpectNoVersion(const std::string& path, DWORD error) {
  DWORD handle = 77;
  SetLastError(0);
  EXPECT_EQ(GetFileVersionInfoSizeA(path.c_str(), &handle), 0u);
  EXPECT_EQ(GetLastError(), error);
  EXPECT_EQ(handle, 0u);
  unsigned char block[64] = {};
  SetLastError(0);
  EXPECT_FALSE(GetFileVersionInfoA(path.c_str(), 0, sizeof block, block));
  EXPECT_EQ(GetLastError(), error);
}

// A file that is no module has no resources at all.
TEST(VersionConformanceFiles, TextFileHasNoResources) {
  kzv::TempTree folder;
  ExpectNoVersion(folder.write("notes.txt", "words, no module"), ERROR_RESOURCE_DATA_NOT_FOUND);
}

// A module without version information has no version resource: Windows fails both calls
// with FindResource's ERROR_RESOURCE_TYPE_NOT_FOUND. Wine answers ERROR_RESOURCE_DATA_NOT_FOUND.
TEST(VersionConformanceFiles, LINUX_ONLY(ModuleWithoutVersionHasNoVersionResource)) {
  ExpectNoVersion(probeModule(), ERROR_RESOURCE_TYPE_NOT_FOUND);
}

}  // namespace
