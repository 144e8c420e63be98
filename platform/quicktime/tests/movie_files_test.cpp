// Movie files written by us and by ffmpeg, read back, with ffprobe as the witness.
#include <cmath>
#include <cstring>
#include <fstream>

#include <fixtures.h>

#include "quicktime_test.h"

namespace {

using MovieFilesTest = QuickTimeTest;

// Opens movie files from two sources, written by qttest and made by ffmpeg, and compares what the
// toolbox reads with what ffprobe reports. ExpectAsProbed does the comparison, going through the
// tracks in file order and using MediaTypeOf, FormatOf and StreamTypeOf to put both sides in the
// same terms. Other tests take a movie through a handle and back, and open a file with no movie in
// it.
std::string MediaTypeOf(Track track) {
  OSType type = 0;
  GetMediaHandlerDescription(GetTrackMedia(track), &type, nullptr, nullptr);
  return TextOf(type);
}

std::string FormatOf(Track track) {
  Handle description = NewHandle(0);
  GetMediaSampleDescription(GetTrackMedia(track), 1, reinterpret_cast<SampleDescriptionHandle>(description));
  // A description's fixed head has 16 bytes. A shorter handle means that none was delivered, and
  // "" then fails the caller's comparison without reading past the block.
  const std::string format = GetHandleSize(description) >= 16
                                 ? TextOf(reinterpret_cast<SampleDescription*>(*description)->dataFormat)
                                 : "";
  DisposeHandle(description);
  return format;
}

// ffprobe's kind of stream for a media type.
std::string StreamTypeOf(const std::string& mediaType) {
  if (mediaType == "vide") return "video";
  if (mediaType == "soun") return "audio";
  // Text and time code tracks both come out as "data", so for them it is the format tag that tells
  // them apart.
  return "data";
}

// What ffprobe says of the file, and what we read of it, agree.
void ExpectAsProbed(Movie movie, const std::string& path) {
  const qtfixtures::Probe probe = qtfixtures::ProbeFile(path);
  // A wrong count ends only this helper and the calling test goes on. It has to stop here, as the
  // loop below takes a track for each of the probe's streams.
  ASSERT_EQ(GetMovieTrackCount(movie), static_cast<long>(probe.streams.size()));
  const double scale = GetMovieTimeScale(movie);
  // Allows one unit of the movie's time scale for rounding to whole units.
  EXPECT_NEAR(GetMovieDuration(movie) / scale, probe.duration, 1.0 / scale);
  for (size_t i = 0; i < probe.streams.size(); ++i) {
    SCOPED_TRACE(i);
    Track track = GetMovieIndTrack(movie, static_cast<long>(i + 1));
    EXPECT_EQ(StreamTypeOf(MediaTypeOf(track)), probe.streams[i].type);
    EXPECT_EQ(FormatOf(track), probe.streams[i].tag);
  }
}

TEST_F(MovieFilesTest, FileWeWroteReadsBackAndFfprobeAgrees) {
  const std::string path = qtfixtures::Scratch("written.mov");
  ASSERT_TRUE(qttest::writeMovieFile(ThreeTrackSpec(), path));
  OSErr error = noErr;
  Movie movie = OpenMovie(path, &error);
  ASSERT_NE(movie, nullptr) << error;
  EXPECT_EQ(GetMovieDuration(movie), 600);
  ASSERT_EQ(GetMovieTrackCount(movie), 3);
  EXPECT_TRUE(GetTrackEnabled(GetMovieIndTrack(movie, 1)));
  EXPECT_FALSE(GetTrackEnabled(GetMovieIndTrack(movie, 2)));
  EXPECT_EQ(GetTrackDuration(GetMovieIndTrack(movie, 3)), 300);
  // Starts at 0 so that the 1 expected below must come from the file's user data.
  char play = 0;
  EXPECT_EQ(GetUserDataItem(GetMovieUserData(movie), &play, 1, Code("play"), 1), noErr);
  EXPECT_EQ(play, 1);

  Handle data = NewHandle(0);
  long size = 0;
  // The movie lasts 600 units, so with ten equal frames each takes 60 and time 540 is where the
  // tenth begins. Its bytes have the value 10, so a sample taken from a neighbouring frame would
  // show.
  EXPECT_EQ(GetMediaSample(GetTrackMedia(GetMovieIndTrack(movie, 1)), data, 0, &size, 540, nullptr, nullptr, nullptr,
                           nullptr, 1, nullptr, nullptr),
            noErr);
  EXPECT_EQ(BytesOf(data), std::string(64, '\x0A')) << "the tenth frame's bytes, from the file";
  DisposeHandle(data);
  ExpectAsProbed(movie, path);
  DisposeMovie(movie);
}

TEST_F(MovieFilesTest, FfmpegMovieOfManyKindsOfTrack) {
  const std::string path = qtfixtures::ManyTracks();
  OSErr error = noErr;
  Movie movie = OpenMovie(path, &error);
  ASSERT_NE(movie, nullptr) << error;
  ExpectAsProbed(movie, path);

  struct Expected {
    long track;
    const char* mediaType;
    const char* format;
    bool enabled;
  };
  const Expected tracks[] = {
      {1, "vide", "raw ", true},  {2, "vide", "rle ", false}, {3, "vide", "jpeg", false},
      {4, "vide", "avc1", false}, {5, "soun", "twos", true},  {6, "soun", "sowt", false},
      {7, "soun", "fl32", false}, {8, "soun", "mp4a", false}, {9, "text", "text", false},
      {10, "tmcd", "tmcd", false},
  };
  for (const Expected& e : tracks) {
    SCOPED_TRACE(e.track);
    Track track = GetMovieIndTrack(movie, e.track);
    EXPECT_EQ(MediaTypeOf(track), e.mediaType);
    EXPECT_EQ(FormatOf(track), e.format);
    EXPECT_EQ(GetTrackEnabled(track) != 0, e.enabled);
  }

  Handle description = NewHandle(0);
  GetMediaSampleDescription(GetTrackMedia(GetMovieIndTrack(movie, 1)), 1,
                            reinterpret_cast<SampleDescriptionHandle>(description));
  const auto* image = reinterpret_cast<const ImageDescription*>(*description);
  EXPECT_EQ(image->width, 32) << "native byte order";
  EXPECT_EQ(image->height, 24);
  EXPECT_EQ(image->hRes, 72 << 16);
  GetMediaSampleDescription(GetTrackMedia(GetMovieIndTrack(movie, 5)), 1,
                            reinterpret_cast<SampleDescriptionHandle>(description));
  const auto* sound = reinterpret_cast<const SoundDescription*>(*description);
  EXPECT_EQ(sound->numChannels, 1);
  EXPECT_EQ(sound->sampleSize, 16);
  EXPECT_EQ(sound->sampleRate, 8000u << 16);
  DisposeHandle(description);

  Track video = GetMovieIndTrack(movie, 1);
  EXPECT_EQ(GetTrackReferenceCount(video, Code("tmcd")), 1) << "its time code";
  EXPECT_EQ(MediaTypeOf(GetTrackReference(video, Code("tmcd"), 1)), "tmcd");
  Track firstSound = GetMovieIndTrack(movie, 5);
  EXPECT_EQ(MediaTypeOf(GetTrackReference(firstSound, Code("chap"), 1)), "text")
      << "ffmpeg gives sound tracks the chapters";

  UserData userData = GetMovieUserData(movie);
  Handle title = NewHandle(0);
  ASSERT_EQ(GetUserData(userData, title, 0xA96E616D, 1), noErr) << "the title as a text item";  // '©nam'
  EXPECT_NE(BytesOf(title).find("Fixture"), std::string::npos);
  DisposeHandle(title);
  DisposeMovie(movie);
}

TEST_F(MovieFilesTest, MovieAtomInAHandleStandsAlone) {
  Movie movie = OpenMovie(qtfixtures::Simple());
  ASSERT_NE(movie, nullptr);
  Handle atom = NewHandle(0);
  // The handle gets the description of the movie and not its samples, so the copy has to find the
  // original file again to read any.
  ASSERT_EQ(PutMovieIntoHandle(movie, atom), noErr);
  Movie copy = nullptr;
  ASSERT_EQ(NewMovieFromHandle(&copy, atom, newMovieActive, nullptr), noErr);
  EXPECT_EQ(GetMovieTrackCount(copy), GetMovieTrackCount(movie));
  EXPECT_EQ(GetMovieDuration(copy), GetMovieDuration(movie));
  Handle original = NewHandle(0), again = NewHandle(0);
  for (auto [from, into] : {std::pair{movie, original}, std::pair{copy, again}}) {
    // Reads up to 10 samples from the start of track 2 in both movies. Equal bytes show that the
    // copy reached the same data.
    EXPECT_EQ(GetMediaSample(GetTrackMedia(GetMovieIndTrack(from, 2)), into, 0, nullptr, 0, nullptr, nullptr, nullptr,
                             nullptr, 10, nullptr, nullptr),
              noErr);
  }
  EXPECT_EQ(BytesOf(again), BytesOf(original)) << "its samples through an alias of the file";
  // Disposed of while both movies are still open, as the samples were copied into handles of the
  // test's own.
  for (Handle h : {atom, original, again}) DisposeHandle(h);
  DisposeMovie(copy);
  DisposeMovie(movie);
}

// A fragmented movie is one movie with all its samples, read from a file or from memory alike.
TEST_F(MovieFilesTest, FragmentedMovieFromFileAndFromMemory) {
  const std::string path = qtfixtures::Fragmented();
  const std::string bytes = qtfixtures::ReadFile(path);
  Movie fromFile = OpenMovie(path);
  ASSERT_NE(fromFile, nullptr);
  PointerDataRefRecord record{const_cast<char*>(bytes.data()), static_cast<Size>(bytes.size())};
  Handle reference = HandleOf(std::string(reinterpret_cast<char*>(&record), sizeof record));
  Movie fromMemory = nullptr;
  ASSERT_EQ(NewMovieFromDataRef(&fromMemory, newMovieActive, nullptr, reference, Code("ptr ")), noErr);
  DisposeHandle(reference);
  ASSERT_EQ(GetMovieTrackCount(fromFile), 2);
  ASSERT_EQ(GetMovieTrackCount(fromMemory), 2);
  EXPECT_EQ(GetMovieDuration(fromMemory), GetMovieDuration(fromFile));
  const long expectedSamples[] = {5, 5};  // frames; sound packets of 1024 samples
  Handle first = NewHandle(0), again = NewHandle(0);
  for (long t = 1; t <= 2; ++t) {
    SCOPED_TRACE(t);
    Media media = GetTrackMedia(GetMovieIndTrack(fromFile, t));
    Media copy = GetTrackMedia(GetMovieIndTrack(fromMemory, t));
    EXPECT_EQ(GetMediaSampleCount(media), expectedSamples[t - 1]);
    EXPECT_EQ(GetMediaSampleCount(copy), GetMediaSampleCount(media));
    EXPECT_EQ(GetMediaDuration(copy), GetMediaDuration(media));
    const TimeValue last = GetMediaDuration(media) - 1;
    ASSERT_EQ(GetMediaSample(media, first, 0, nullptr, last, nullptr, nullptr, nullptr, nullptr, 1, nullptr, nullptr),
              noErr);
    ASSERT_EQ(GetMediaSample(copy, again, 0, nullptr, last, nullptr, nullptr, nullptr, nullptr, 1, nullptr, nullptr),
              noErr);
    EXPECT_GT(GetHandleSize(first), 0);
    EXPECT_EQ(BytesOf(again), BytesOf(first));
    EXPECT_NE(bytes.find(BytesOf(first)), std::string::npos) << "the last sample, from the last fragment";
  }
  for (Handle h : {first, again}) DisposeHandle(h);
  DisposeMovie(fromMemory);
  DisposeMovie(fromFile);
}

TEST_F(MovieFilesTest, FileWithoutMovie) {
  const std::string path = qtfixtures::Scratch("no movie.mov");
  // Plain text has no atom to find: taken as an atom's size, the first four letters would give
  // 0x74686973, far more than the file's 16 bytes.
  std::ofstream(path) << "this is no movie";
  OSErr error = noErr;
  EXPECT_EQ(OpenMovie(path, &error), nullptr);
  // The file exists and can be opened, so the error must say that it holds no movie and not that
  // it is missing.
  EXPECT_EQ(error, noMovieFound);
}

}  // namespace
