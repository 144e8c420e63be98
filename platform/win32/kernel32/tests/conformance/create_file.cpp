// CreateFileA and CreateFileW: dispositions, the share modes the plug-ins open with,
// and the error of each failure.
#include <string>

#include "conformance.h"

namespace {

constexpr DWORD kReadWrite = GENERIC_READ | GENERIC_WRITE;

struct Access {
  const char* what;
  DWORD access;
  DWORD share;
};

// How the stream plug-in opens files: reading shares reading; writing shares nothing.
constexpr Access kReading{"read, share read", GENERIC_READ, FILE_SHARE_READ};
constexpr Access kWriting{"read-write, share none", kReadWrite, 0};

TEST(OpenAndCreate, SharingBetweenTwoOpens) {
  struct Case {
    Access first;
    Access second;
    bool shared;
  };
  const Case cases[] = {
      {kReading, kReading, true},
      {kReading, kWriting, false},
      {kWriting, kReading, false},
      {kWriting, kWriting, false},
  };
  kzv::TempTree temp;
  const std::string path = temp.write("shared.bin", "data");
  for (const Case& c : cases) {
    const std::string what = std::string(c.first.what) + " then " + c.second.what;
    FileHandle first(openPath(path, c.first.access, c.first.share, OPEN_EXISTING));
    ASSERT_TRUE(first.valid()) << what << ", error " << GetLastError();
    FileHandle second(openPath(path, c.second.access, c.second.share, OPEN_EXISTING));
    const DWORD error = GetLastError();
    EXPECT_EQ(second.valid(), c.shared) << what << ", error " << error;
    if (!c.shared) {
      EXPECT_EQ(error, DWORD{ERROR_SHARING_VIOLATION}) << what;
    }
  }
  // Once the others are closed, the file opens for writing again.
  FileHandle again(openPath(path, kWriting.access, kWriting.share, OPEN_EXISTING));
  EXPECT_TRUE(again.valid()) << "error " << GetLastError();
}

TEST(OpenAndCreate, DispositionsAndTheirLastError) {
  kzv::TempTree temp;
  const std::string existing = temp.write("existing.txt", "contents");
  struct Case {
    const char* what;
    std::string path;
    DWORD disposition;
    bool opens;
    DWORD error;
    bool emptied;  // the file is empty afterwards
  };
  const Case cases[] = {
      {"open existing", existing, OPEN_EXISTING, true, ERROR_SUCCESS, false},
      {"open always, existing", existing, OPEN_ALWAYS, true, ERROR_ALREADY_EXISTS, false},
      {"create new, existing", existing, CREATE_NEW, false, ERROR_FILE_EXISTS, false},
      {"create always, existing", existing, CREATE_ALWAYS, true, ERROR_ALREADY_EXISTS, true},
      {"create always, new", temp / "new1.txt", CREATE_ALWAYS, true, ERROR_SUCCESS, true},
      {"open always, new", temp / "new2.txt", OPEN_ALWAYS, true, ERROR_SUCCESS, true},
      {"create new, new", temp / "new3.txt", CREATE_NEW, true, ERROR_SUCCESS, true},
  };
  for (const Case& c : cases) {
    SetLastError(ERROR_INVALID_FUNCTION);
    FileHandle file(openPath(c.path, kReadWrite, 0, c.disposition));
    const DWORD error = GetLastError();
    EXPECT_EQ(file.valid(), c.opens) << c.what << ", error " << error;
    EXPECT_EQ(error, c.error) << c.what;
    if (file.valid()) {
      EXPECT_EQ(GetFileSize(file.get(), nullptr) == 0, c.emptied) << c.what;
    }
  }
}

TEST(OpenAndCreate, FailuresAndTheirErrors) {
  kzv::TempTree temp;
  temp.folder("folder");
  const std::string folder = temp / "folder";
  struct Case {
    const char* what;
    std::string path;
    DWORD access;
    DWORD disposition;
    DWORD error;
  };
  const Case cases[] = {
      {"missing file", temp / "missing.txt", GENERIC_READ, OPEN_EXISTING, ERROR_FILE_NOT_FOUND},
      {"file in a missing folder", temp / "missing\\file.txt", GENERIC_READ, OPEN_EXISTING, ERROR_PATH_NOT_FOUND},
      {"creating in a missing folder", temp / "missing\\file.txt", kReadWrite, CREATE_ALWAYS, ERROR_PATH_NOT_FOUND},
      {"folder as a file", folder, GENERIC_READ, OPEN_EXISTING, ERROR_ACCESS_DENIED},
  };
  for (const Case& c : cases) {
    FileHandle file(openPath(c.path, c.access, FILE_SHARE_READ, c.disposition));
    const DWORD error = GetLastError();
    EXPECT_FALSE(file.valid()) << c.what;
    EXPECT_EQ(error, c.error) << c.what;
  }
}

// Windows refuses to write a read-only file whoever asks, and so does our substitute; Wine
// opens it for root, since Linux lets root write any file.
TEST(OpenAndCreate, ReadOnlyFileOpensForReadingOnly) {
  if (wineRunsAsRoot()) GTEST_SKIP() << "run as root under Wine, which lets root write a read-only file";
  kzv::TempTree temp;
  const std::string readOnly = temp.write("read-only.txt", "x");
  makeReadOnly(readOnly);
  for (DWORD disposition : {DWORD{OPEN_EXISTING}, DWORD{CREATE_ALWAYS}}) {
    FileHandle file(openPath(readOnly, kReadWrite, 0, disposition));
    const DWORD error = GetLastError();
    EXPECT_FALSE(file.valid()) << disposition;
    EXPECT_EQ(error, DWORD{ERROR_ACCESS_DENIED}) << disposition;
  }
  FileHandle reading(openPath(readOnly, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING));
  EXPECT_TRUE(reading.valid()) << "error " << GetLastError();
}

TEST(OpenAndCreate, WideNamesBeyondAscii) {
  kzv::TempTree temp;
  // "Größe-Ω.bin", in UTF-16 on either side.
  std::u16string path(temp.path().begin(), temp.path().end());
  path += u"\\Gr\u00F6\u00DFe-\u03A9.bin";
  const auto wide = reinterpret_cast<LPCWSTR>(path.c_str());
  {
    FileHandle created(CreateFileW(wide, kReadWrite, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(created.valid()) << "error " << GetLastError();
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(created.get(), "abc", 3, &written, nullptr)) << "error " << GetLastError();
  }
  FileHandle opened(CreateFileW(wide, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(opened.valid()) << "error " << GetLastError();
  EXPECT_EQ(GetFileSize(opened.get(), nullptr), 3ul);
}

}  // namespace
