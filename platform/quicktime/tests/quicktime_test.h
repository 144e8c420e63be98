// Fixture of our QuickTime's suites: the library reached through its client stubs, as a
// plug-in reaches it, with the movie toolbox entered and a check that a test leaves
// nothing of QuickTime alive.
#pragma once

#include <gtest/gtest.h>

#include <qt/QuickTime.h>
#include <quicktime_test_control.h>
#ifndef _WIN32
#include <win32_test_control.h>  // the Win32 substitute beneath it on Linux
#endif

#include <string>

// The code of a four-character text, Code("vide"), and back.
OSType Code(const std::string& text);
std::string TextOf(OSType code);

class QuickTimeTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

 public:
  // A handle holding the text's bytes.
  static Handle HandleOf(const std::string& bytes);
  static std::string BytesOf(Handle handle);

  // The movie of a movie file, opened as a plug-in opens it; nil (and the error in
  // `error`) when it cannot be.
  static Movie OpenMovie(const std::string& path, OSErr* error = nullptr);
  static FSSpec SpecOf(const std::string& path);

  // A movie of one enabled video track (10 frames of 1/10 s), one disabled sound track
  // and one enabled sound track, with movie user data.
  static qttest::MovieSpec ThreeTrackSpec();

 private:
  size_t handles_ = 0;
  size_t pointers_ = 0;
  size_t movies_ = 0;
  size_t files_ = 0;
  size_t components_ = 0;
  size_t texts_ = 0;
  size_t userDataLists_ = 0;
  size_t worlds_ = 0;
  size_t metadata_ = 0;
};
