// Movie files built atom by atom, in shapes that damage to a real file seldom reaches:
// tables whose every count is allowed but which together describe billions of samples,
// time scales whose product no 64 bits hold, and files that are no plain files. Each
// gives an answer or an error code at once.
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <fixtures.h>

#include "quicktime_test.h"

namespace {

using BuiltFilesTest = QuickTimeTest;

// Joins the values as big-endian 32-bit numbers: {1, 0x200} gives 00 00 00 01 00 00 02 00.
std::string Words(std::initializer_list<uint32_t> values) {
  std::string bytes;
  for (uint32_t value : values) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<char>(value >> shift));
  }
  return bytes;
}

// The size counts the 8 bytes of size and type as well, so a payload of 12 bytes gives 20. The
// type must have four characters. Payloads may be finished atoms, so a file is built from the
// inside out.
std::string Atom(const char* type, const std::string& payload) {
  return Words({static_cast<uint32_t>(payload.size() + 8)}) + type + payload;
}

// One video track whose single chunk is the file's first bytes.
struct Shape {
  // The defaults agree with each other: 10 samples of 60 units make 600, one second at a scale of
  // 600, and they fill the one chunk. A test that changes one of these numbers has to change the
  // others too, unless the disagreement is its point.
  uint32_t movieScale = 600;
  uint32_t mediaScale = 600;
  uint64_t mediaDuration = 600;
  std::vector<std::pair<uint32_t, uint32_t>> times = {{10, 60}};  // sample count, duration
  uint32_t constantSize = 4;                                      // 0: `sizes`
  uint32_t sampleCount = 10;
  std::vector<uint32_t> sizes;
  uint32_t samplesPerChunk = 10;
};

// The unity matrix: 0x10000 is 1 with 16 fraction bits, while the last column has 30, which makes
// its 1 0x40000000.
const std::string kIdentity = Words({0x10000, 0, 0, 0, 0x10000, 0, 0, 0, 0x40000000});

// The file is a movie atom and nothing else. The movie and track headers give a duration of 0 and
// there is no edit list, so the durations a test sees have to come from the media.
std::string MovieFile(const Shape& s) {
  const std::string mvhd = Atom(
      "mvhd", Words({0, 0, 0, s.movieScale, 0, 0x10000, 0x01000000, 0, 0}) + kIdentity + Words({0, 0, 0, 0, 0, 0, 2}));
  const std::string tkhd =
      Atom("tkhd", Words({1, 0, 0, 1, 0, 0, 0, 0, 0, 0}) + kIdentity + Words({16 << 16, 16 << 16}));
  // The leading 1 selects the header's form with 64-bit times. Creation and modification then take
  // two words each, and the duration is written as its upper and lower halves.
  const std::string mdhd =
      Atom("mdhd", Words({0x01000000, 0, 0, 0, 0, s.mediaScale, static_cast<uint32_t>(s.mediaDuration >> 32),
                          static_cast<uint32_t>(s.mediaDuration), 0}));
  const std::string hdlr = Atom("hdlr", Words({0, FOUR_CHAR_CODE("mhlr"), FOUR_CHAR_CODE("vide"), 0, 0, 0}) + '\0');
  // The description's size of 86 is its 16 bytes of words and the 70 zero bytes after them; the
  // two numbers must change together.
  const std::string stsd = Atom("stsd", Words({0, 1, 86, FOUR_CHAR_CODE("raw "), 0, 1}) + std::string(70, '\0'));
  std::string times = Words({0, static_cast<uint32_t>(s.times.size())});
  for (const auto& [count, duration] : s.times) times += Words({count, duration});
  // With a constant size, the count stands alone and no table should follow. With 0, the count is
  // the length of the size list, and sampleCount is not used.
  std::string sizes = Words({0, s.constantSize, s.constantSize != 0 ? s.sampleCount : uint32_t(s.sizes.size())});
  for (uint32_t size : s.sizes) sizes += Words({size});
  // One run of chunks, one chunk, at offset 0: the samples are the movie atom's own first bytes,
  // so the file needs no separate media data.
  const std::string stbl =
      Atom("stbl", stsd + Atom("stts", times) + Atom("stsc", Words({0, 1, 1, s.samplesPerChunk, 1})) +
                       Atom("stsz", sizes) + Atom("stco", Words({0, 1, 0})));
  const std::string dinf = Atom("dinf", Atom("dref", Words({0, 1, 12, FOUR_CHAR_CODE("alis"), 1})));  // the file itself
  return Atom("moov", mvhd + Atom("trak", tkhd + Atom("mdia", mdhd + hdlr + Atom("minf", dinf + stbl))));
}

// Each call writes over the same scratch file, so the movie from an earlier call should be
// disposed of first. The check here only reports a failure; callers still test for null. They own
// the movie.
Movie Opened(const Shape& shape) {
  const std::string path = qtfixtures::Scratch("built.mov");
  const std::string bytes = MovieFile(shape);
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  OSErr error = noErr;
  Movie movie = QuickTimeTest::OpenMovie(path, &error);
  EXPECT_NE(movie, nullptr) << "error " << error;
  return movie;
}

Media MediaOf(Movie movie) { return GetTrackMedia(GetMovieIndTrack(movie, 1)); }

// The samples a read gives back: those after the first in its chunk that share its
// duration, within the count and size asked for.
TEST_F(BuiltFilesTest, SamplesReadTogether) {
  Shape shape;
  shape.constantSize = 0;
  shape.sizes = {4, 4, 8, 8, 4, 1, 1, 1, 1, 1};
  shape.times = {{3, 60}, {2, 60}, {5, 30}};  // the first two runs are of one duration
  Movie movie = Opened(shape);
  ASSERT_NE(movie, nullptr);
  struct Case {
    TimeValue time;
    long maxSizeToGrow, maxSamples;
    OSErr error;
    long count, size;
  };
  // A limit of 0 means none. From time 0 five samples last 60 units, 28 bytes in all. 16 bytes
  // hold 4 + 4 + 8, 15 only 4 + 4, and 3 not even the first. Time 130 lies in the third sample,
  // which starts at 120, so 8 + 8 + 4 = 20 bytes remain of that duration. At 330, three bytes
  // would hold three samples, but only two are asked for.
  const Case cases[] = {
      {0, 0, 0, noErr, 5, 28},   {0, 0, 2, noErr, 2, 8},   {0, 16, 0, noErr, 3, 16},
      {0, 15, 0, noErr, 2, 8},   {0, 4, 0, noErr, 1, 4},   {0, 3, 0, maxSizeToGrowTooSmall, 0, 0},
      {130, 0, 0, noErr, 3, 20}, {300, 0, 0, noErr, 5, 5}, {330, 3, 2, noErr, 2, 2},
  };
  Handle data = NewHandle(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "at " << c.time << ", " << c.maxSizeToGrow << " bytes, " << c.maxSamples
                                    << " samples");
    long size = 0, count = 0;
    const OSErr error = GetMediaSample(MediaOf(movie), data, c.maxSizeToGrow, &size, c.time, nullptr, nullptr, nullptr,
                                       nullptr, c.maxSamples, &count, nullptr);
    EXPECT_EQ(error, c.error);
    if (error != noErr) continue;
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(size, c.size);
    EXPECT_EQ(GetHandleSize(data), c.size);
  }
  DisposeHandle(data);
  DisposeMovie(movie);
}

// One entry in each table describes 0x7FFFFFFF samples, so a reader that made a list of single
// samples would need gigabytes just to open the movie.
TEST_F(BuiltFilesTest, OneChunkOfTwoBillionSamples) {
  Shape shape;
  shape.times = {{0x7FFFFFFF, 1}};
  shape.sampleCount = 0x7FFFFFFF;
  shape.constantSize = 1;
  shape.samplesPerChunk = 0x7FFFFFFF;
  shape.mediaDuration = 0x7FFFFFFF;
  Movie movie = Opened(shape);
  ASSERT_NE(movie, nullptr);
  Handle data = NewHandle(0);
  long count = 0;
  EXPECT_EQ(
      GetMediaSample(MediaOf(movie), data, 0, nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0, nullptr, nullptr),
      memFullErr)
      << "two gigabytes at once";
  // The limit makes the request small enough for memory, but 1000 bytes from offset 5 reach beyond
  // this file, which is under 600 bytes long.
  EXPECT_EQ(
      GetMediaSample(MediaOf(movie), data, 1000, nullptr, 5, nullptr, nullptr, nullptr, nullptr, 0, &count, nullptr),
      couldNotResolveDataRef)
      << "past the end of the file";
  EXPECT_EQ(count, 0);
  DisposeHandle(data);
  DisposeMovie(movie);
}

// In movie units the duration is the media's duration times the movie's scale over the media's
// scale. The product alone passes 64 bits, and the answer must stop at the largest 32-bit time
// instead of wrapping. The sample times still add up to only 600, which does not keep the movie
// from opening.
TEST_F(BuiltFilesTest, TimeScalesWhoseProductNo64BitsHold) {
  Shape shape;
  shape.movieScale = 0x7FFFFFFF;
  shape.mediaScale = 1;
  shape.mediaDuration = 0x7FFFFFFFFFFFull;
  Movie movie = Opened(shape);
  ASSERT_NE(movie, nullptr);
  EXPECT_EQ(GetMovieDuration(movie), 0x7FFFFFFF) << "the longest a movie can say";
  EXPECT_EQ(GetTrackDuration(GetMovieIndTrack(movie, 1)), 0x7FFFFFFF);
  DisposeMovie(movie);
}

// A pipe would wait for a writer, a device read without end; a folder is no file either.
TEST_F(BuiltFilesTest, NoPlainFile) {
  const std::string folder = qtfixtures::Scratch("folder.mov");
  std::filesystem::create_directories(folder);
  std::vector<std::string> paths = {folder};
  std::vector<std::string> urls = {folder};
#ifdef _WIN32
  urls.push_back("\\\\.\\NUL");  // a device, named as a path
#else
  const std::string pipe = qtfixtures::Scratch("pipe.mov");
  std::remove(pipe.c_str());
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  paths.insert(paths.end(), {pipe, "/dev/zero"});
  urls.push_back("file://" + pipe);
#endif
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    OSErr error = noErr;
    EXPECT_EQ(OpenMovie(path, &error), nullptr);
    EXPECT_EQ(error, fnfErr);
    FSSpec spec = SpecOf(path);
    short file = 0;
    EXPECT_EQ(FSpOpenDF(&spec, fsCurPerm, &file), fnfErr);
    ComponentInstance importer = nullptr;
    EXPECT_NE(GetGraphicsImporterForFile(&spec, &importer), noErr);
  }
  for (const std::string& url : urls) {
    SCOPED_TRACE(url);
    Movie movie = nullptr;
    Handle reference = HandleOf(std::string(url.c_str(), url.size() + 1));
    EXPECT_EQ(NewMovieFromDataRef(&movie, 0, nullptr, reference, FOUR_CHAR_CODE("url ")), fnfErr);
    DisposeHandle(reference);
  }
}

}  // namespace
