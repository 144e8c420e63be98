// GetFileAttributesA and GetCompressedFileSizeA: what a path says of itself.
#include <string>

#include "conformance.h"

namespace {

TEST(FileAttributes, OfFilesAndFolders) {
  kzv::TempTree temp;
  const std::string readOnly = temp.write("read-only.txt", "x");
  makeReadOnly(readOnly);
  struct Case {
    const char* what;
    std::string path;
    DWORD set;     // bits that must be set
    DWORD clear;   // bits that must be clear
  };
  temp.folder("folder").folder("other");
  const Case cases[] = {
      {"plain file", temp.write("plain.txt", "abc"), 0,
       FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN},
      {"read-only file", readOnly, FILE_ATTRIBUTE_READONLY, FILE_ATTRIBUTE_DIRECTORY},
      {"folder", temp / "folder", FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_READONLY},
      {"folder with a separator after it", temp / "other" + "\\", FILE_ATTRIBUTE_DIRECTORY, 0},
  };
  for (const Case& c : cases) {
    const DWORD attributes = GetFileAttributesA(c.path.c_str());
    const DWORD error = GetLastError();
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES) << c.what << ", error " << error;
    EXPECT_EQ(attributes & c.set, c.set) << c.what << ": " << std::hex << attributes;
    EXPECT_EQ(attributes & c.clear, 0ul) << c.what << ": " << std::hex << attributes;
  }
}

TEST(CompressedFileSize, OfAPlainFileIsItsLength) {
  kzv::TempTree temp;
  struct Case {
    const char* what;
    std::string contents;
  };
  const Case cases[] = {{"empty", ""}, {"ten bytes", "0123456789"}, {"5000 bytes", std::string(5000, 'x')}};
  for (const Case& c : cases) {
    const std::string path = temp.write(std::string(c.what) + ".bin", c.contents);
    DWORD high = 7;
    SetLastError(ERROR_INVALID_FUNCTION);
    const DWORD low = GetCompressedFileSizeA(path.c_str(), &high);
    const DWORD error = GetLastError();
    EXPECT_EQ(low, c.contents.size()) << c.what << ", error " << error;
    EXPECT_EQ(high, 0ul) << c.what;
    EXPECT_EQ(error, DWORD{ERROR_INVALID_FUNCTION}) << c.what;
  }
}

TEST(CompressedFileSize, ExtendedFilesAboveFourGiB) {
  // A file made longer with SetEndOfFile is not compressed or marked sparse: its length,
  // in two halves. At 4 GiB less one, the low half is the failure value and the last
  // error tells success.
  kzv::TempTree temp;
  struct Case {
    ULONGLONG length;
    DWORD error;
  };
  const Case cases[] = {{kFourGiB + 9, ERROR_INVALID_FUNCTION}, {kFourGiB - 1, ERROR_SUCCESS}};
  for (const Case& c : cases) {
    const std::string path = temp / ("extended-" + std::to_string(c.length));
    {
      FileHandle file(openPath(path, GENERIC_READ | GENERIC_WRITE, 0, CREATE_ALWAYS));
      ASSERT_TRUE(file.valid()) << "error " << GetLastError();
      ASSERT_EQ(movePointer(file.get(), static_cast<LONGLONG>(c.length), FILE_BEGIN), c.length);
      ASSERT_TRUE(SetEndOfFile(file.get())) << "error " << GetLastError();
    }
    DWORD high = 7;
    SetLastError(ERROR_INVALID_FUNCTION);
    const DWORD low = GetCompressedFileSizeA(path.c_str(), &high);
    EXPECT_EQ(GetLastError(), c.error) << c.length;
    EXPECT_EQ((static_cast<ULONGLONG>(high) << 32) | low, c.length);
  }
}

TEST(PathQueries, MissingPathsAndTheirErrors) {
  kzv::TempTree temp;
  struct Case {
    std::string path;
    DWORD error;
  };
  const Case cases[] = {
      {temp / "missing.txt", ERROR_FILE_NOT_FOUND},
      {temp / "missing\\file.txt", ERROR_PATH_NOT_FOUND},
  };
  for (const Case& c : cases) {
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(GetFileAttributesA(c.path.c_str()), INVALID_FILE_ATTRIBUTES) << c.path;
    EXPECT_EQ(GetLastError(), c.error) << "GetFileAttributesA " << c.path;
    DWORD high = 7;
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(GetCompressedFileSizeA(c.path.c_str(), &high), INVALID_FILE_SIZE) << c.path;
    EXPECT_EQ(GetLastError(), c.error) << "GetCompressedFileSizeA " << c.path;
  }
}

}  // namespace
