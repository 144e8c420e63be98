#include <unistd.h>

#include "test_support.h"

namespace {

class ShareModes : public Win32Test {
 protected:
  void SetUp() override {
    Win32Test::SetUp();
    writeFile(path, "shared content");
  }
  HANDLE open(DWORD access, DWORD share, DWORD disposition = OPEN_EXISTING) const {
    return CreateFileA(path.c_str(), access, share, nullptr, disposition, 0, nullptr);
  }

  const std::string path = temp / "shared.txt";
};

constexpr DWORD R = GENERIC_READ;
constexpr DWORD W = GENERIC_WRITE;
constexpr DWORD RW = GENERIC_READ | GENERIC_WRITE;
constexpr DWORD SR = FILE_SHARE_READ;
constexpr DWORD SW = FILE_SHARE_WRITE;
constexpr DWORD SRW = FILE_SHARE_READ | FILE_SHARE_WRITE;

TEST_F(ShareModes, SecondOpenIsCheckedBothWays) {
  struct Case {
    DWORD firstAccess, firstShare, secondAccess, secondShare;
    bool coexist;
  };
  const Case cases[] = {
      {RW, 0, R, SRW, false},   // the first shares nothing
      {RW, 0, 0, SRW, true},    // an open without data access takes no part
      {R, SR, R, SR, true},     // two readers sharing reading
      {R, SR, R, SRW, true},
      {R, SR, W, SRW, false},   // writing is not shared by the first
      {R, SRW, W, SRW, true},
      {R, SRW, W, SW, false},   // the second does not share reading with the first reader
      {W, SR, R, SR, false},    // the second does not share writing with the first writer
      {W, SW, W, SW, true},
      {W, SRW, R, SRW, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << "first " << c.firstAccess << "/" << c.firstShare << ", second "
                                    << c.secondAccess << "/" << c.secondShare);
    HANDLE first = open(c.firstAccess, c.firstShare);
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    SetLastError(0);
    HANDLE second = open(c.secondAccess, c.secondShare);
    EXPECT_EQ(second != INVALID_HANDLE_VALUE, c.coexist);
    if (second != INVALID_HANDLE_VALUE) {
      CloseHandle(second);
    } else {
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    }
    CloseHandle(first);
  }
}

TEST_F(ShareModes, ExclusiveOpenBlocksEveryOtherUntilClosed) {
  HANDLE exclusive = open(RW, 0);
  ASSERT_NE(exclusive, INVALID_HANDLE_VALUE);
  for (DWORD access : {R, W, RW}) {
    EXPECT_EQ(open(access, SRW), INVALID_HANDLE_VALUE);
  }
  // Refused before anything is done to the file: CREATE_ALWAYS does not truncate it.
  EXPECT_EQ(open(RW, SRW, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  EXPECT_EQ(readFile(path), "shared content");
  // The same file under another name is the same file.
  ASSERT_EQ(link(path.c_str(), (temp / "other-name").c_str()), 0);
  EXPECT_EQ(CreateFileA((temp / "other-name").c_str(), R, SRW, nullptr, OPEN_EXISTING, 0, nullptr),
            INVALID_HANDLE_VALUE);

  ASSERT_TRUE(CloseHandle(exclusive));
  HANDLE after = open(RW, 0);
  EXPECT_NE(after, INVALID_HANDLE_VALUE);
  CloseHandle(after);
}

TEST_F(ShareModes, OtherFilesAreNotAffected) {
  writeFile(temp / "other.txt", "x");
  HANDLE exclusive = open(RW, 0);
  HANDLE other = CreateFileA((temp / "other.txt").c_str(), RW, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(other, INVALID_HANDLE_VALUE);
  CloseHandle(other);
  CloseHandle(exclusive);
}

}  // namespace
