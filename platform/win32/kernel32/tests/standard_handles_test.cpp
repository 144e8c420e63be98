// The standard handles over the process's own descriptors: they are not counted as open
// handles, reset() undoes SetStdHandle and makes a closed one again, reads from a pipe
// answer what has arrived, and a write to a pipe whose reader has gone fails as on Windows
// instead of ending the process.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "test_support.h"

namespace {

using StandardHandles = Win32Test;

TEST_F(StandardHandles, TheProcessHandlesAreNotTheProgramsToClose) {
  const std::size_t before = win32test::openHandles();
  HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  ASSERT_NE(output, nullptr);
  ASSERT_NE(output, INVALID_HANDLE_VALUE);
  EXPECT_EQ(win32test::openHandles(), before);
  EXPECT_EQ(GetStdHandle(STD_OUTPUT_HANDLE), output);
  // Closed, the value stays what GetStdHandle answers, as on Windows, until reset.
  EXPECT_TRUE(CloseHandle(output));
  EXPECT_EQ(GetStdHandle(STD_OUTPUT_HANDLE), output);
  DWORD written = 1;
  EXPECT_FALSE(WriteFile(output, "x", 1, &written, nullptr));
  win32test::reset();
  HANDLE again = GetStdHandle(STD_OUTPUT_HANDLE);
  EXPECT_NE(again, output);
  EXPECT_TRUE(WriteFile(again, "", 0, &written, nullptr)) << "error " << GetLastError();
  EXPECT_EQ(win32test::openHandles(), before);
}

TEST_F(StandardHandles, ResetPutsTheProcessHandlesBack) {
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  ASSERT_TRUE(SetStdHandle(STD_INPUT_HANDLE, nullptr));
  EXPECT_EQ(GetStdHandle(STD_INPUT_HANDLE), nullptr);
  win32test::reset();
  EXPECT_EQ(GetStdHandle(STD_INPUT_HANDLE), input);
}

TEST_F(StandardHandles, APipeAnswersWhatHasArrived) {
  const std::string fifo = temp / "pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const int writer = open(fifo.c_str(), O_RDWR | O_CLOEXEC);  // keeps the pipe open without waiting
  ASSERT_GE(writer, 0);
  HANDLE reader = CreateFileA(fifo.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              0, nullptr);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE) << "error " << GetLastError();
  ASSERT_EQ(write(writer, "abc", 3), 3);
  char buffer[100];
  DWORD read = 0;
  EXPECT_TRUE(ReadFile(reader, buffer, sizeof buffer, &read, nullptr));
  EXPECT_EQ(std::string(buffer, read), "abc");
  EXPECT_TRUE(CloseHandle(reader));
  close(writer);
}

TEST_F(StandardHandles, AWriteToAPipeNobodyReadsFails) {
  const std::string fifo = temp / "pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);  // lets the writer open at once
  ASSERT_GE(reader, 0);
  HANDLE writer = CreateFileA(fifo.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              0, nullptr);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE) << "error " << GetLastError();
  close(reader);
  for (int attempt = 0; attempt < 2; ++attempt) {
    DWORD written = 1;
    SetLastError(0);
    EXPECT_FALSE(WriteFile(writer, "lost", 4, &written, nullptr)) << attempt;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_DATA)) << attempt;
    EXPECT_EQ(written, 0u) << attempt;
  }
  EXPECT_TRUE(CloseHandle(writer));
}

}  // namespace
