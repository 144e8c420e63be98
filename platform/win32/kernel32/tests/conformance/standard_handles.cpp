// GetStdHandle and SetStdHandle: the standard handles are file handles that ReadFile and
// WriteFile use like any other; a program may put its own in their place.
#include <fstream>
#include <iterator>
#include <string>

#include "conformance.h"

namespace {

// A standard handle replaced for the length of a case, and put back.
class ReplacedStandardHandle {
 public:
  ReplacedStandardHandle(DWORD which, HANDLE replacement) : which_(which), saved_(GetStdHandle(which)) {
    EXPECT_TRUE(SetStdHandle(which, replacement)) << "error " << GetLastError();
  }
  ~ReplacedStandardHandle() { SetStdHandle(which_, saved_); }
  ReplacedStandardHandle(const ReplacedStandardHandle&) = delete;
  ReplacedStandardHandle& operator=(const ReplacedStandardHandle&) = delete;

 private:
  DWORD which_;
  HANDLE saved_;
};

TEST(StandardHandles, OnlyTheThreeStandardHandlesAreNamed) {
  for (DWORD bad : {DWORD(0), DWORD(-9), DWORD(-13), DWORD(1)}) {
    SetLastError(0);
    EXPECT_EQ(GetStdHandle(bad), INVALID_HANDLE_VALUE) << static_cast<long>(bad);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE)) << static_cast<long>(bad);
    EXPECT_FALSE(SetStdHandle(bad, nullptr)) << static_cast<long>(bad);
  }
  for (DWORD which : {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) {
    EXPECT_NE(GetStdHandle(which), INVALID_HANDLE_VALUE) << static_cast<long>(which);
    EXPECT_EQ(GetStdHandle(which), GetStdHandle(which)) << static_cast<long>(which);
  }
}

TEST(StandardHandles, OutputWrittenThroughAHandleSetInItsPlace) {
  kzv::TempTree temp;
  const std::string path = temp / "output.txt";
  {
    FileHandle file(openPath(path, GENERIC_WRITE, 0, CREATE_ALWAYS));
    ASSERT_TRUE(file.valid()) << "error " << GetLastError();
    {
      ReplacedStandardHandle replaced(STD_OUTPUT_HANDLE, file.get());
      EXPECT_EQ(GetStdHandle(STD_OUTPUT_HANDLE), file.get());
      DWORD written = 0;
      EXPECT_TRUE(WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), "to the file", 11, &written, nullptr))
          << "error " << GetLastError();
      EXPECT_EQ(written, 11u);
    }
    EXPECT_NE(GetStdHandle(STD_OUTPUT_HANDLE), file.get());
  }
  std::ifstream in(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "to the file");
}

TEST(StandardHandles, InputReadThroughAHandleSetInItsPlace) {
  kzv::TempTree temp;
  FileHandle file(openPath(temp.write("input.txt", "typed in"), GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING));
  ASSERT_TRUE(file.valid()) << "error " << GetLastError();
  {
    ReplacedStandardHandle replaced(STD_INPUT_HANDLE, file.get());
    char buffer[32] = {};
    DWORD read = 0;
    EXPECT_TRUE(ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, sizeof buffer, &read, nullptr))
        << "error " << GetLastError();
    EXPECT_EQ(std::string(buffer, read), "typed in");
    // Without a standard input handle, the program has none.
    ReplacedStandardHandle none(STD_INPUT_HANDLE, nullptr);
    EXPECT_EQ(GetStdHandle(STD_INPUT_HANDLE), nullptr);
  }
}

}  // namespace
