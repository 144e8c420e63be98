// StdoutKZV and StdinKZV over standard handles set to files, as a program redirects them:
// every byte written, reads of up to the count asked, and counts that read nothing; output
// into a pipe whose reader has gone is lost without ending the program.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <windows.h>
#include <win32_test_control.h>

#include <kzv/temp_tree.h>

#include <fstream>
#include <iterator>
#include <string>

#include "main_utilities_test.h"

namespace kzvmain {
namespace {

class StandardStreamsTest : public MainUtilitiesTest {
 protected:
  void TearDown() override {
    if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
    MainUtilitiesTest::TearDown();  // reset() puts the process's own handles back
  }

  // The standard handle `which` set to a new handle on `path`.
  void Redirect(DWORD which, const std::string& path, DWORD access, DWORD disposition) {
    file_ = CreateFileA(path.c_str(), access, FILE_SHARE_READ, nullptr, disposition, 0, nullptr);
    ASSERT_NE(file_, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(SetStdHandle(which, file_));
  }

  std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  Value Read(int32_t count) { return host().call(Value(stdin_), "Read", {count}); }
  void Write(const Value& data) { host().call(Value(stdout_), "Write", {data}); }

  void SetUp() override {
    MainUtilitiesTest::SetUp();
    stdout_ = host().newObject("StdoutKZV");
    stdin_ = host().newObject("StdinKZV");
  }

  kzv::TempTree tree_;
  HANDLE file_ = INVALID_HANDLE_VALUE;
  ObjectRef stdout_, stdin_;
};

TEST_F(StandardStreamsTest, WritesEveryByteOfTheString) {
  Redirect(STD_OUTPUT_HANDLE, tree_.path("out.txt"), GENERIC_WRITE, CREATE_ALWAYS);
  Write(Text("first line\n"));
  Write(Text(std::string("nul\0byte\xff", 9), kREALEncodingUnknown));
  Write(Value::nil());
  Write(Text(""));
  EXPECT_EQ(Contents(tree_.path("out.txt")), std::string("first line\nnul\0byte\xff", 20));
  stdout_.reset();
  stdin_.reset();
}

TEST_F(StandardStreamsTest, AWriteCutShortGoesOnWithTheRest) {
  Redirect(STD_OUTPUT_HANDLE, tree_.path("out.txt"), GENERIC_WRITE, CREATE_ALWAYS);
  win32test::failCall("WriteFile", 1, win32test::Variant());
  Write(Text("every byte of it"));
  EXPECT_FALSE(win32test::failurePending("WriteFile")) << "the write was cut short";
  EXPECT_EQ(Contents(tree_.path("out.txt")), "every byte of it");
  stdout_.reset();
  stdin_.reset();
}

TEST_F(StandardStreamsTest, WithoutStandardHandlesNothingHappens) {
  ASSERT_TRUE(SetStdHandle(STD_OUTPUT_HANDLE, nullptr));
  ASSERT_TRUE(SetStdHandle(STD_INPUT_HANDLE, nullptr));
  Write(Text("lost"));
  EXPECT_TRUE(Read(10).isNil());
  stdout_.reset();
  stdin_.reset();
}

TEST_F(StandardStreamsTest, OutputToAPipeNobodyReadsIsLost) {
  const std::string fifo = tree_.path("pipe");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);  // lets the writer open at once
  ASSERT_GE(reader, 0);
  Redirect(STD_OUTPUT_HANDLE, fifo, GENERIC_WRITE, OPEN_EXISTING);
  close(reader);
  Write(Text("lost"));
  Write(Text("lost again"));
  CloseHandle(file_);
  file_ = INVALID_HANDLE_VALUE;
  Redirect(STD_OUTPUT_HANDLE, tree_.path("out.txt"), GENERIC_WRITE, CREATE_ALWAYS);
  Write(Text("kept"));
  EXPECT_EQ(Contents(tree_.path("out.txt")), "kept");
  stdout_.reset();
  stdin_.reset();
}

TEST_F(StandardStreamsTest, ReadsUpToTheCountAsRawBytes) {
  std::ofstream(tree_.path("in.txt"), std::ios::binary) << "abcdefgh";
  Redirect(STD_INPUT_HANDLE, tree_.path("in.txt"), GENERIC_READ, OPEN_EXISTING);
  // Counts that read nothing leave the input where it was.
  for (int32_t nothing : {0, -1, -2147483647 - 1}) EXPECT_TRUE(Read(nothing).isNil()) << nothing;
  const Value first = Read(3);
  EXPECT_EQ(first.text(), "abc");
  EXPECT_EQ(EncodingOf(first), kREALEncodingUnknown);
  // A count far beyond what is there reads what there is; one no buffer may be had for
  // reads nothing, and the input stays for the next read.
  const Value huge = Read(2147483647);
  if (huge.isNil()) {
    EXPECT_EQ(Read(100000000).text(), "defgh");
  } else {
    EXPECT_EQ(huge.text(), "defgh");
  }
  EXPECT_TRUE(Read(10).isNil()) << "at the end of the input";
  stdout_.reset();
  stdin_.reset();
}

TEST_F(StandardStreamsTest, ACountNoBufferCanHoldReadsNothing) {
  std::ofstream(tree_.path("in.txt"), std::ios::binary) << "kept";
  Redirect(STD_INPUT_HANDLE, tree_.path("in.txt"), GENERIC_READ, OPEN_EXISTING);
  win32test::failCall("GlobalAlloc", 1);
  EXPECT_TRUE(Read(4).isNil());
  EXPECT_EQ(Read(4).text(), "kept") << "nothing was taken from the input";
  stdout_.reset();
  stdin_.reset();
}

TEST_F(StandardStreamsTest, AFailedReadReadsNothingAndKeepsNothing) {
  std::ofstream(tree_.path("in.txt"), std::ios::binary) << "kept";
  Redirect(STD_INPUT_HANDLE, tree_.path("in.txt"), GENERIC_READ, OPEN_EXISTING);
  win32test::failCall("ReadFile", 1);
  EXPECT_TRUE(Read(4).isNil());
  EXPECT_EQ(win32test::callsOf("ReadFile"), 1u);
  EXPECT_EQ(Read(4).text(), "kept");
  stdout_.reset();
  stdin_.reset();
}  // TearDown: no buffer and no string left

}  // namespace
}  // namespace kzvmain
