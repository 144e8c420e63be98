#include <sys/stat.h>

#include <string>

#include "test_support.h"

namespace {

using Files = Win32Test;

constexpr ULONGLONG fiveGiB = 5ull << 30;

// A handle closed when the test ends.
class File {
 public:
  explicit File(HANDLE handle) : handle_(handle) {}
  ~File() {
    if (*this) CloseHandle(handle_);
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  explicit operator bool() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

HANDLE open(const std::string& path, DWORD access, DWORD disposition = OPEN_EXISTING, DWORD share = 0) {
  return CreateFileA(path.c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

ULONGLONG sizeOf(HANDLE file) {
  DWORD high = 0xDEAD;
  const DWORD low = GetFileSize(file, &high);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  return (static_cast<ULONGLONG>(high) << 32) | low;
}

// Moves by a 64-bit distance and returns the new position, or -1.
long long seek(HANDLE file, long long distance, DWORD method) {
  LONG high = static_cast<LONG>(distance >> 32);
  const DWORD low = SetFilePointer(file, static_cast<LONG>(distance & 0xFFFFFFFF), &high, method);
  if (low == INVALID_SET_FILE_POINTER && GetLastError() != ERROR_SUCCESS) return -1;
  return static_cast<long long>((static_cast<ULONGLONG>(static_cast<DWORD>(high)) << 32) | low);
}

std::string readAll(HANDLE file, DWORD count) {
  std::string buffer(count, '\0');
  DWORD read = 0;
  EXPECT_TRUE(ReadFile(file, buffer.data(), count, &read, nullptr));
  buffer.resize(read);
  return buffer;
}

bool write(HANDLE file, const std::string& bytes) {
  DWORD written = 0;
  return WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size();
}

TEST_F(Files, WritesAndReadsBack) {
  const std::string path = temp / "data.bin";
  {
    File file(open(path, GENERIC_WRITE, CREATE_NEW));
    ASSERT_TRUE(file);
    EXPECT_TRUE(write(file.get(), "hello world"));
    DWORD read = 7;
    char byte;
    EXPECT_FALSE(ReadFile(file.get(), &byte, 1, &read, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  }
  File file(open(path, GENERIC_READ));
  ASSERT_TRUE(file);
  EXPECT_EQ(readAll(file.get(), 5), "hello");
  EXPECT_EQ(readAll(file.get(), 100), " world");
  EXPECT_EQ(readAll(file.get(), 100), "");  // at the end: success, nothing read
  EXPECT_FALSE(write(file.get(), "x"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

TEST_F(Files, DispositionsBehaveAsOnWindows) {
  struct Case {
    const char* name;
    DWORD disposition;
    bool exists;
    bool opens;
    DWORD lastError;
    const char* contentAfter;  // null: no file
  };
  const Case cases[] = {
      {"CREATE_NEW on a new file", CREATE_NEW, false, true, ERROR_SUCCESS, ""},
      {"CREATE_NEW on a file", CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old"},
      {"CREATE_ALWAYS on a new file", CREATE_ALWAYS, false, true, ERROR_SUCCESS, ""},
      {"CREATE_ALWAYS on a file", CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
      {"OPEN_EXISTING on no file", OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
      {"OPEN_EXISTING on a file", OPEN_EXISTING, true, true, ERROR_SUCCESS, "old"},
      {"OPEN_ALWAYS on a new file", OPEN_ALWAYS, false, true, ERROR_SUCCESS, ""},
      {"OPEN_ALWAYS on a file", OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old"},
      {"TRUNCATE_EXISTING on no file", TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
      {"TRUNCATE_EXISTING on a file", TRUNCATE_EXISTING, true, true, ERROR_SUCCESS, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = temp / "file";
    std::remove(path.c_str());
    if (c.exists) writeFile(path, "old");
    SetLastError(ERROR_GEN_FAILURE);
    {
      File file(open(path, GENERIC_READ | GENERIC_WRITE, c.disposition));
      EXPECT_EQ(static_cast<bool>(file), c.opens);
      EXPECT_EQ(GetLastError(), c.lastError);
    }
    struct stat status;
    EXPECT_EQ(stat(path.c_str(), &status) == 0, c.contentAfter != nullptr);
    if (c.contentAfter != nullptr) {
      EXPECT_EQ(readFile(path), c.contentAfter);
    }
  }
}

TEST_F(Files, OpenFailuresGiveWindowsErrors) {
  makeFolder(temp / "folder");
  writeFile(temp / "locked", "x");
  ASSERT_EQ(chmod((temp / "locked").c_str(), 0444), 0);
  struct Case {
    std::string path;
    DWORD access;
    DWORD disposition;
    DWORD error;
  };
  const Case cases[] = {
      {temp / "folder", GENERIC_READ, OPEN_EXISTING, ERROR_ACCESS_DENIED},
      {temp / "folder", GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS, ERROR_ACCESS_DENIED},
      {temp / "locked", GENERIC_WRITE, OPEN_EXISTING, ERROR_ACCESS_DENIED},
      {temp / "missing/file", GENERIC_READ, OPEN_EXISTING, ERROR_PATH_NOT_FOUND},
      {temp / "missing/file", GENERIC_WRITE, CREATE_ALWAYS, ERROR_PATH_NOT_FOUND},
      {temp / "new", GENERIC_WRITE, 0, ERROR_INVALID_PARAMETER},
      {temp / "locked", GENERIC_READ, TRUNCATE_EXISTING, ERROR_INVALID_PARAMETER},
      {"", GENERIC_READ, OPEN_EXISTING, ERROR_PATH_NOT_FOUND},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " disposition " + std::to_string(c.disposition));
    SetLastError(0);
    EXPECT_EQ(open(c.path, c.access, c.disposition), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), c.error);
  }
  File readOnly(open(temp / "locked", GENERIC_READ));
  EXPECT_TRUE(readOnly);
}

TEST_F(Files, BackslashesSeparateParts) {
  makeFolder(temp / "sub");
  File file(open(temp.path() + "\\sub\\made.txt", GENERIC_WRITE, CREATE_NEW));
  ASSERT_TRUE(file);
  EXPECT_TRUE(write(file.get(), "abc"));
  EXPECT_EQ(readFile(temp / "sub/made.txt"), "abc");
}

TEST_F(Files, CreateFileWTakesAUtf16Path) {
  const std::string utf8Name = "gr\xC3\xBC\xC3\x9F \xE2\x82\xAC \xF0\x9F\x98\x80.txt";  // "grüß € 😀.txt"
  std::u16string path;
  for (char c : temp.path()) path += static_cast<char16_t>(c);
  path += u"\\gr\u00FC\u00DF \u20AC \U0001F600.txt";
  {
    File file(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(file);
    EXPECT_TRUE(write(file.get(), "wide"));
  }
  EXPECT_EQ(readFile(temp / utf8Name), "wide");

  const char16_t unpaired[] = {u'a', 0xD800, u'b', 0};
  SetLastError(0);
  EXPECT_EQ(CreateFileW(unpaired, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_NAME));
}

TEST_F(Files, FiveGiBSparseFile) {
  const std::string path = temp / "big.bin";
  File file(open(path, GENERIC_READ | GENERIC_WRITE, CREATE_NEW));
  ASSERT_TRUE(file);
  ASSERT_EQ(seek(file.get(), fiveGiB, FILE_BEGIN), static_cast<long long>(fiveGiB));
  ASSERT_TRUE(SetEndOfFile(file.get()));

  // A low half other than INVALID_FILE_SIZE is success: the last error is left alone.
  DWORD high = 0;
  SetLastError(ERROR_GEN_FAILURE);
  EXPECT_EQ(GetFileSize(file.get(), &high), 0x40000000u);
  EXPECT_EQ(high, 1u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_GEN_FAILURE));

  // Past the 32-bit boundary: write there and read it back.
  ASSERT_EQ(seek(file.get(), 1ll << 32, FILE_BEGIN), 1ll << 32);
  EXPECT_TRUE(write(file.get(), "far"));
  EXPECT_EQ(seek(file.get(), 0, FILE_CURRENT), (1ll << 32) + 3);
  ASSERT_EQ(seek(file.get(), -static_cast<long long>(fiveGiB - (1ull << 32)), FILE_END), 1ll << 32);
  EXPECT_EQ(readAll(file.get(), 3), "far");

  WIN32_FIND_DATAA data;
  HANDLE search = FindFirstFileA(path.c_str(), &data);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  FindClose(search);
  EXPECT_EQ(data.nFileSizeHigh, 1u);
  EXPECT_EQ(data.nFileSizeLow, 0x40000000u);

  // Not compressed, and Linux marks no file sparse as Windows does: its length.
  high = 0xDEAD;
  SetLastError(ERROR_GEN_FAILURE);
  EXPECT_EQ(GetCompressedFileSizeA(path.c_str(), &high), 0x40000000u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_GEN_FAILURE));
  EXPECT_EQ(high, 1u);
}

TEST_F(Files, SetFilePointerEdges) {
  const std::string path = temp / "f";
  writeFile(path, std::string(100, 'x'));
  File file(open(path, GENERIC_READ));
  ASSERT_TRUE(file);

  // Without a high part the distance is signed 32-bit.
  EXPECT_EQ(SetFilePointer(file.get(), -10, nullptr, FILE_END), 90u);
  EXPECT_EQ(SetFilePointer(file.get(), 1000, nullptr, FILE_BEGIN), 1000u);  // beyond the end

  struct Failure {
    const char* name;
    long long distance;
    DWORD method;
    DWORD error;
  };
  for (const Failure& failure : {Failure{"before the start", -1001, FILE_CURRENT, ERROR_NEGATIVE_SEEK},
                                 Failure{"far before the start", -(1ll << 40), FILE_BEGIN, ERROR_NEGATIVE_SEEK},
                                 Failure{"unknown method", 0, 7, ERROR_INVALID_PARAMETER}}) {
    SCOPED_TRACE(failure.name);
    EXPECT_EQ(seek(file.get(), failure.distance, failure.method), -1);
    EXPECT_EQ(GetLastError(), failure.error);
    EXPECT_EQ(seek(file.get(), 0, FILE_CURRENT), 1000);  // not moved
  }

  // A low half of 0xFFFFFFFF is a position like any other, told apart by the last error.
  LONG high = 0;
  SetLastError(ERROR_GEN_FAILURE);
  EXPECT_EQ(SetFilePointer(file.get(), -1, &high, FILE_BEGIN), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(high, 0);

  // Without a high part a position beyond 32 bits cannot be reported.
  EXPECT_EQ(SetFilePointer(file.get(), 0x7FFFFFFF, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(Files, SetEndOfFileCutsAndExtends) {
  const std::string path = temp / "f";
  writeFile(path, std::string(100, 'x'));
  File file(open(path, GENERIC_READ | GENERIC_WRITE));
  ASSERT_EQ(seek(file.get(), 10, FILE_BEGIN), 10);
  ASSERT_TRUE(SetEndOfFile(file.get()));
  EXPECT_EQ(sizeOf(file.get()), 10u);

  ASSERT_EQ(seek(file.get(), 50, FILE_BEGIN), 50);
  ASSERT_TRUE(SetEndOfFile(file.get()));
  EXPECT_EQ(sizeOf(file.get()), 50u);
  EXPECT_EQ(readFile(path), std::string(10, 'x') + std::string(40, '\0'));
}

TEST_F(Files, SetEndOfFileNeedsWriteAccess) {
  const std::string path = temp / "f";
  writeFile(path, "content");
  File file(open(path, GENERIC_READ));
  EXPECT_FALSE(SetEndOfFile(file.get()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(readFile(path), "content");
}

TEST_F(Files, FileCallsOnBadHandlesFail) {
  DWORD high = 0;
  char byte = 0;
  DWORD count = 0;
  int notAHandle = 0;
  for (HANDLE bad : {HANDLE(nullptr), INVALID_HANDLE_VALUE, HANDLE(&notAHandle)}) {
    SetLastError(0);
    EXPECT_EQ(GetFileSize(bad, &high), INVALID_FILE_SIZE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    SetLastError(0);
    EXPECT_EQ(SetFilePointer(bad, 0, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(ReadFile(bad, &byte, 1, &count, nullptr));
    EXPECT_FALSE(WriteFile(bad, &byte, 1, &count, nullptr));
    EXPECT_FALSE(SetEndOfFile(bad));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  }
}

TEST_F(Files, GetCompressedFileSizeOfMissingFile) {
  DWORD high = 0;
  SetLastError(0);
  EXPECT_EQ(GetCompressedFileSizeA((temp / "none").c_str(), &high), INVALID_FILE_SIZE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

}  // namespace
