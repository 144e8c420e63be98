#include "quicktime_test.h"

#include <cstring>

void QuickTimeTest::SetUp() {
  win32test::reset();
  qttest::reset();
  ASSERT_EQ(EnterMovies(), noErr);
  handles_ = qttest::liveHandles();
  pointers_ = qttest::livePointers();
}

void QuickTimeTest::TearDown() {
  EXPECT_EQ(qttest::liveHandles(), handles_) << "handles left";
  EXPECT_EQ(qttest::livePointers(), pointers_) << "pointers left";
  ExitMovies();
  qttest::reset();
}

Handle QuickTimeTest::HandleOf(const std::string& bytes) {
  Handle handle = nullptr;
  EXPECT_EQ(PtrToHand(bytes.data(), &handle, static_cast<long>(bytes.size())), noErr);
  return handle;
}

std::string QuickTimeTest::BytesOf(Handle handle) {
  const Size size = GetHandleSize(handle);
  return size > 0 ? std::string(*handle, static_cast<size_t>(size)) : std::string();
}
