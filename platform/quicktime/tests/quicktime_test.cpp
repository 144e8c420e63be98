#include "quicktime_test.h"

#include <cstring>

#include <fixtures.h>

void QuickTimeTest::SetUp() {
#ifndef _WIN32
  win32test::reset();
#endif
  qttest::reset();
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  qttest::setPreferencesFolder(qtfixtures::Scratch(std::string("preferences of ") + test->test_suite_name() + "." +
                                                   test->name()));
  ASSERT_EQ(EnterMovies(), noErr);
  handles_ = qttest::liveHandles();
  pointers_ = qttest::livePointers();
  movies_ = qttest::liveMovies();
  files_ = qttest::openFiles();
  components_ = qttest::liveComponentInstances();
  texts_ = qttest::liveTextObjects();
  userDataLists_ = qttest::liveUserDataLists();
  worlds_ = qttest::liveGraphicsWorlds();
  metadata_ = qttest::liveMetaDataReferences();
}

void QuickTimeTest::TearDown() {
  EXPECT_EQ(qttest::liveHandles(), handles_) << "handles left";
  EXPECT_EQ(qttest::livePointers(), pointers_) << "pointers left";
  EXPECT_EQ(qttest::liveMovies(), movies_) << "movies left";
  EXPECT_EQ(qttest::openFiles(), files_) << "files left open";
  EXPECT_EQ(qttest::liveComponentInstances(), components_) << "component instances left open";
  EXPECT_EQ(qttest::liveTextObjects(), texts_) << "text objects left";
  EXPECT_EQ(qttest::liveUserDataLists(), userDataLists_) << "user data lists left";
  EXPECT_EQ(qttest::liveGraphicsWorlds(), worlds_) << "graphics worlds left";
  EXPECT_EQ(qttest::liveMetaDataReferences(), metadata_) << "metadata references left";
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

qttest::MovieSpec QuickTimeTest::ThreeTrackSpec() {
  qttest::MovieSpec spec;
  qttest::TrackSpec video;
  video.userData = {{FOUR_CHAR_CODE("name"), "pictures"}};
  qttest::TrackSpec silent;
  silent.mediaType = FOUR_CHAR_CODE("soun");
  silent.format = FOUR_CHAR_CODE("twos");
  silent.enabled = false;
  silent.timeScale = 44100;
  silent.samples = 44100;
  silent.sampleDuration = 1;
  silent.sampleSize = 4;
  silent.samplesPerChunk = 4410;
  qttest::TrackSpec sound = silent;
  sound.enabled = true;
  // Half the samples at the same rate: half a second, against one second for the silent track.
  sound.samples = 22050;
  spec.tracks = {video, silent, sound};
  spec.userData = {{FOUR_CHAR_CODE("play"), std::string(1, '\1')}, {FOUR_CHAR_CODE("ctyp"), "qtvr"}};
  return spec;
}

FSSpec QuickTimeTest::SpecOf(const std::string& path) {
  FSSpec spec{};
  NativePathNameToFSSpec(const_cast<char*>(path.c_str()), &spec, 0);
  return spec;
}

Movie QuickTimeTest::OpenMovie(const std::string& path, OSErr* error) {
  FSSpec spec{};
  OSErr result = NativePathNameToFSSpec(const_cast<char*>(path.c_str()), &spec, 0);
  short file = 0;
  if (result == noErr) result = OpenMovieFile(&spec, &file, fsRdPerm);
  Movie movie = nullptr;
  if (result == noErr) {
    short resourceID = 0;
    result = NewMovieFromFile(&movie, file, &resourceID, nullptr, newMovieActive, nullptr);
    // Closed whether or not a movie came of it, so a failed open leaves no file open.
    CloseMovieFile(file);
  }
  if (error != nullptr) *error = result;
  return movie;
}

OSType Code(const std::string& text) {
  OSType code = 0;
  // The first character ends up in the top byte: "vide" gives 0x76696465. Shorter text is filled
  // up with spaces and characters after the fourth are ignored.
  for (size_t i = 0; i < 4; ++i) code = code << 8 | static_cast<unsigned char>(i < text.size() ? text[i] : ' ');
  return code;
}

std::string TextOf(OSType code) {
  return {static_cast<char>(code >> 24), static_cast<char>(code >> 16), static_cast<char>(code >> 8),
          static_cast<char>(code)};
}
