// ReadFile, WriteFile, SetFilePointer, SetEndOfFile and GetFileSize, with 64-bit
// positions and the rule that INVALID_SET_FILE_POINTER is a failure only when
// GetLastError says so.
#include <memory>
#include <string>

#include "conformance.h"

namespace {

constexpr DWORD kReadWrite = GENERIC_READ | GENERIC_WRITE;

class FileIo : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = temp_ / "data.bin";
    file_ = std::make_unique<FileHandle>(openPath(path_, kReadWrite, 0, CREATE_ALWAYS));
    ASSERT_TRUE(file_->valid()) << "error " << GetLastError();
  }
  HANDLE file() const { return file_->get(); }

  ULONGLONG Size() const {
    DWORD high = 0;
    const DWORD low = GetFileSize(file(), &high);
    return (static_cast<ULONGLONG>(high) << 32) | low;
  }

  kzv::TempTree temp_;
  std::string path_;
  std::unique_ptr<FileHandle> file_;
};

TEST_F(FileIo, WrittenBytesReadBackAndEndOfFileReadsNothing) {
  DWORD done = 0;
  ASSERT_TRUE(WriteFile(file(), "hello world", 11, &done, nullptr)) << "error " << GetLastError();
  EXPECT_EQ(done, 11ul);
  EXPECT_EQ(movePointer(file(), 6, FILE_BEGIN), 6ull);
  char buffer[16] = {};
  ASSERT_TRUE(ReadFile(file(), buffer, sizeof buffer, &done, nullptr)) << "error " << GetLastError();
  EXPECT_EQ(std::string(buffer, done), "world");
  // At the end: success with no bytes.
  ASSERT_TRUE(ReadFile(file(), buffer, sizeof buffer, &done, nullptr)) << "error " << GetLastError();
  EXPECT_EQ(done, 0ul);
  EXPECT_EQ(Size(), 11ull);
}

TEST_F(FileIo, PointerMovesFromEachOrigin) {
  DWORD done = 0;
  ASSERT_TRUE(WriteFile(file(), "0123456789", 10, &done, nullptr));
  struct Case {
    LONGLONG distance;
    DWORD method;
    ULONGLONG position;
  };
  const Case cases[] = {
      {3, FILE_BEGIN, 3},  {4, FILE_CURRENT, 7},  {-2, FILE_CURRENT, 5}, {0, FILE_END, 10},
      {-10, FILE_END, 0},  {25, FILE_END, 35},    {0, FILE_CURRENT, 35},
  };
  for (const Case& c : cases) {
    // A low half other than INVALID_SET_FILE_POINTER is success; the last error stays.
    SetLastError(ERROR_INVALID_FUNCTION);
    EXPECT_EQ(movePointer(file(), c.distance, c.method), c.position) << c.distance << " from " << c.method;
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_FUNCTION}) << c.distance << " from " << c.method;
  }
  // A position past the end is only a position: the size is unchanged until a write or
  // SetEndOfFile.
  EXPECT_EQ(Size(), 10ull);
}

TEST_F(FileIo, SixtyFourBitPositionsInTwoHalves) {
  // 5 GiB + 3 from the start, then back to one byte below 4 GiB, whose low half is the
  // failure value: success is told by the last error.
  EXPECT_EQ(movePointer(file(), 5 * (1ll << 30) + 3, FILE_BEGIN), 5 * (1ull << 30) + 3);
  LONG high = 0;
  SetLastError(ERROR_INVALID_FUNCTION);
  const DWORD low = SetFilePointer(file(), 0xFFFFFFFF, &high, FILE_BEGIN);
  EXPECT_EQ(low, INVALID_SET_FILE_POINTER);
  EXPECT_EQ(high, 0);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_SUCCESS});
  EXPECT_EQ(movePointer(file(), 0, FILE_CURRENT), kFourGiB - 1);
}

TEST_F(FileIo, FailedMovesLeaveThePositionAlone) {
  EXPECT_EQ(movePointer(file(), 100, FILE_BEGIN), 100ull);
  struct Case {
    const char* what;
    LONG low;
    LONG* high;
    DWORD method;
    DWORD error;
  };
  LONG negativeHigh = -1;
  const Case cases[] = {
      {"before the start, 64-bit", -1000, &negativeHigh, FILE_CURRENT, ERROR_NEGATIVE_SEEK},
      {"before the start, 32-bit", -1000, nullptr, FILE_CURRENT, ERROR_NEGATIVE_SEEK},
      {"no such origin", 0, nullptr, 7, ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    LONG high = c.high != nullptr ? *c.high : 0;
    const DWORD low = SetFilePointer(file(), c.low, c.high != nullptr ? &high : nullptr, c.method);
    const DWORD error = GetLastError();
    EXPECT_EQ(low, INVALID_SET_FILE_POINTER) << c.what;
    EXPECT_EQ(error, c.error) << c.what;
    EXPECT_EQ(movePointer(file(), 0, FILE_CURRENT), 100ull) << c.what;
  }
}

TEST_F(FileIo, EndOfFileCutsAndExtendsBeyondFourGiB) {
  DWORD done = 0;
  ASSERT_TRUE(WriteFile(file(), "abcdef", 6, &done, nullptr));
  EXPECT_EQ(movePointer(file(), kFourGiB + 5, FILE_BEGIN), kFourGiB + 5);
  ASSERT_TRUE(SetEndOfFile(file())) << "error " << GetLastError();
  DWORD high = 0;
  SetLastError(ERROR_INVALID_FUNCTION);
  EXPECT_EQ(GetFileSize(file(), &high), 5ul);
  EXPECT_EQ(high, 1ul);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_FUNCTION});
  // Without the high half, the low half alone.
  EXPECT_EQ(GetFileSize(file(), nullptr), 5ul);

  EXPECT_EQ(movePointer(file(), 3, FILE_BEGIN), 3ull);
  ASSERT_TRUE(SetEndOfFile(file())) << "error " << GetLastError();
  EXPECT_EQ(Size(), 3ull);
  char buffer[8] = {};
  EXPECT_EQ(movePointer(file(), 0, FILE_BEGIN), 0ull);
  ASSERT_TRUE(ReadFile(file(), buffer, sizeof buffer, &done, nullptr));
  EXPECT_EQ(std::string(buffer, done), "abc");
}

TEST_F(FileIo, SizeOfFourGiBLessOneIsToldByTheLastError) {
  EXPECT_EQ(movePointer(file(), kFourGiB - 1, FILE_BEGIN), kFourGiB - 1);
  ASSERT_TRUE(SetEndOfFile(file())) << "error " << GetLastError();
  DWORD high = 7;
  SetLastError(ERROR_INVALID_FUNCTION);
  EXPECT_EQ(GetFileSize(file(), &high), INVALID_FILE_SIZE);
  EXPECT_EQ(high, 0ul);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_SUCCESS});
}

TEST_F(FileIo, HandlesWithoutTheAccess) {
  FileHandle reading(openPath(temp_.write("read.txt", "text"), GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING));
  ASSERT_TRUE(reading.valid()) << "error " << GetLastError();
  DWORD done = 9;
  EXPECT_FALSE(WriteFile(reading.get(), "x", 1, &done, nullptr));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_ACCESS_DENIED});
  EXPECT_EQ(done, 0ul);
  EXPECT_FALSE(SetEndOfFile(reading.get()));
}

// SetEndOfFile needs a handle opened for writing: Windows refuses one opened for reading with
// ERROR_ACCESS_DENIED. Wine answers ERROR_INVALID_PARAMETER.
TEST_F(FileIo, LINUX_ONLY(SetEndOfFileWithoutWriteAccessIsDenied)) {
  FileHandle reading(openPath(temp_.write("read.txt", "text"), GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING));
  ASSERT_TRUE(reading.valid()) << "error " << GetLastError();
  EXPECT_FALSE(SetEndOfFile(reading.get()));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_ACCESS_DENIED});
}

TEST_F(FileIo, ClosedAndInvalidHandles) {
  HANDLE closed = openPath(temp_.write("closed.txt", "x"), GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  ASSERT_NE(closed, INVALID_HANDLE_VALUE) << "error " << GetLastError();
  EXPECT_TRUE(CloseHandle(closed)) << "error " << GetLastError();
  char buffer[4];
  DWORD done = 0;
  for (HANDLE handle : {closed, INVALID_HANDLE_VALUE}) {
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(ReadFile(handle, buffer, sizeof buffer, &done, nullptr));
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_HANDLE});
    EXPECT_EQ(GetFileSize(handle, nullptr), INVALID_FILE_SIZE);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_HANDLE});
    EXPECT_EQ(SetFilePointer(handle, 0, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_HANDLE});
  }
  SetLastError(ERROR_SUCCESS);
  EXPECT_FALSE(CloseHandle(closed));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_HANDLE});
}

}  // namespace
