// Movies of files ffmpeg makes, saved by our QuickTime and read back by ffmpeg and ffprobe
// as the independent witnesses: every stream's frames and packets as the source's, the
// same tracks, media types, sample counts and durations; and what only Linux shows here
// (file modes, a full disk).
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <fixtures.h>

#include "movie_frames.h"
#include "movie_saving.h"
#include "quicktime_test.h"

namespace {

namespace fs = std::filesystem;
using namespace moviesaving;

using MovieSavingPeersTest = QuickTimeTest;

// ffmpeg's checksums of every decoded picture and sound frame, sound in frames of 1000
// samples whatever packets its container gives it; the sample aspect ratio an imported
// file's header gives, which QuickTime's description of it does not, left out.
std::string DecodedChecksums(const std::string& path, bool imported) {
  std::istringstream lines(
      qtfixtures::FfmpegOutput("-i '" + path + "' -map 0:v? -map 0:a? -af asetnsamples=n=1000 -f framemd5 -"));
  std::string kept;
  for (std::string line; std::getline(lines, line);) {
    if (!imported || line.compare(0, 5, "#sar ") != 0) kept += line + "\n";
  }
  return kept;
}

// ffmpeg's checksums of every packet of every stream whose packets are its samples: not
// of PCM sound, whose packets are cut from chunks (which flattening makes half a second
// long), nor of a chapter track, which ffmpeg reads as the file's chapters (compared
// apart) and lists the packets of only where they do not come first in the file.
std::string PacketChecksums(const std::string& path) {
  std::istringstream lines(qtfixtures::FfmpegOutput("-i '" + path + "' -map 0 -c copy -f framemd5 -"));
  std::vector<std::string> all;
  std::set<std::string> left;
  for (std::string line; std::getline(lines, line);) {
    all.push_back(line);
    const size_t colon = line.find(':');
    if (line.compare(0, 10, "#codec_id ") == 0 && colon != std::string::npos) {
      const std::string codec = line.substr(colon + 2);
      if (codec.compare(0, 4, "pcm_") == 0 || codec == "bin_data") left.insert(line.substr(10, colon - 10));
    }
  }
  std::string kept;
  for (const std::string& line : all) {
    const std::string stream = line.substr(line[0] == '#' ? line.find(' ') + 1 : 0);
    const size_t end = stream.find_first_of(":,");
    if (end == std::string::npos || left.count(stream.substr(0, end)) == 0) kept += line + "\n";
  }
  return kept;
}

// The file's metadata and chapters as ffmpeg reads them, but for its file type, which is
// QuickTime's own in a file we write.
std::string MetadataOf(const std::string& path) {
  std::istringstream lines(qtfixtures::FfmpegOutput("-i '" + path + "' -f ffmetadata -"));
  std::string kept;
  for (std::string line; std::getline(lines, line);) {
    const std::string key = line.substr(0, line.find('='));
    if (key != "major_brand" && key != "minor_version" && key != "compatible_brands") kept += line + "\n";
  }
  return kept;
}

// What ffprobe reads of the file's streams: each one's kind, codec, sample count (where
// asked for) and duration, and the file's duration.
std::vector<std::string> StreamsOf(const std::string& path, bool counts) {
  const qtfixtures::Json probe = qtfixtures::ProbeJson(path);
  std::vector<std::string> streams;
  for (const qtfixtures::Json& stream : probe["streams"].elements()) {
    streams.push_back(stream["codec_type"].text() + " " + stream["codec_name"].text() + " " +
                      (counts ? stream["nb_frames"].text() + " samples, " : "") + stream["duration"].text() + " s");
  }
  streams.push_back("the file " + probe["format"]["duration"].text() + " s");
  return streams;
}

// What ffprobe reads of the file, as our reader reads the movie: as many streams as tracks,
// of their kinds, with their sample counts, and the movie's duration.
void ExpectProbedAsRead(const std::string& path) {
  const qtfixtures::Json probe = qtfixtures::ProbeJson(path);
  Movie movie = QuickTimeTest::OpenMovie(path);
  ASSERT_NE(movie, nullptr);
  ASSERT_EQ(probe["streams"].size(), static_cast<size_t>(GetMovieTrackCount(movie)));
  for (size_t s = 0; s < probe["streams"].size(); ++s) {
    SCOPED_TRACE(s);
    Media media = GetTrackMedia(GetMovieIndTrack(movie, static_cast<long>(s + 1)));
    OSType type = 0;
    GetMediaHandlerDescription(media, &type, nullptr, nullptr);
    const std::string kind = type == Code("vide") ? "video" : type == Code("soun") ? "audio" : "data";
    EXPECT_EQ(probe["streams"][s]["codec_type"].text(), kind);
    EXPECT_EQ(probe["streams"][s]["nb_frames"].integer(-1), GetMediaSampleCount(media));
  }
  const double scale = GetMovieTimeScale(movie);
  EXPECT_NEAR(probe["format"]["duration"].number(), GetMovieDuration(movie) / scale, 1.0 / scale);
  DisposeMovie(movie);
}

struct Source {
  const char* what;
  std::string path;
  bool imported = false;  // its container's packets are not its samples
  // Why its packets' times are not those of its samples and its header holds no sample
  // counts, when it does not.
  const char* fragments = nullptr;
};

std::vector<Source> Sources() {
  movieframes::MakeAll();
  return {
      {"many kinds of track", qtfixtures::ManyTracks()},
      {"reordered frames", qtfixtures::Reordered()},
      {"fragments", qtfixtures::Fragmented(), false,
       "its header counts no samples, and a sample table has no gaps: the pause before the sound's second fragment "
       "lengthens its first sample"},
      {"H.264 with B-frames", movieframes::PathOf("h264 reordered.mov")},
      {"MPEG-4 with B-frames", movieframes::PathOf("mpeg4 reordered.mov")},
      {"qtrle", movieframes::PathOf("qtrle.mov")},
      {"imported AVI", qtfixtures::Avi(), true},
      {"imported WAV", qtfixtures::Wave(), true},
  };
}

TEST_F(MovieSavingPeersTest, FlattenedMoviesHoldTheirSourcesSamplesAndFfmpegReadsThemAlike) {
  for (const Source& source : Sources()) {
    SCOPED_TRACE(source.what);
    Movie movie = OpenMovie(source.path);
    ASSERT_NE(movie, nullptr);
    const std::string path = qtfixtures::Scratch(std::string("flattened ") + source.what + ".mov");
    ASSERT_EQ(Flatten(movie, path), noErr);
    EXPECT_EQ(ContentsOf(path), ContentsOf(movie));
    DisposeMovie(movie);
    ExpectProbedAsRead(path);
    const std::string decoded = DecodedChecksums(source.path, source.imported);
    ASSERT_NE(decoded.find("#tb"), std::string::npos) << "ffmpeg decodes the source";
    EXPECT_EQ(DecodedChecksums(path, source.imported), decoded);
    if (source.imported) continue;
    const bool counted = source.fragments == nullptr;
    EXPECT_EQ(StreamsOf(path, counted), StreamsOf(source.path, counted));
    EXPECT_EQ(MetadataOf(path), MetadataOf(source.path));
    if (counted) {
      EXPECT_EQ(PacketChecksums(path), PacketChecksums(source.path));
    }
  }
}

TEST_F(MovieSavingPeersTest, ReferenceMoviesLeadToTheirMediasFiles) {
  for (const Source& source : Sources()) {
    SCOPED_TRACE(source.what);
    Movie movie = OpenMovie(source.path);
    ASSERT_NE(movie, nullptr);
    const std::string path = qtfixtures::Scratch(std::string("reference to ") + source.what + ".mov");
    ASSERT_EQ(SaveReference(movie, path), noErr);
    EXPECT_EQ(TopLevelAtoms(path), std::vector<std::string>{"moov"}) << "no samples of its own";
    EXPECT_EQ(ContentsOf(path), ContentsOf(movie));
    DisposeMovie(movie);
    ExpectProbedAsRead(path);
    if (!source.imported) {
      const bool counted = source.fragments == nullptr;
      EXPECT_EQ(StreamsOf(path, counted), StreamsOf(source.path, counted));
    }
  }
}

// The streams of the file's packets in the order the file holds them, each once for every
// run of its packets.
std::vector<int64_t> StreamsInFileOrder(const std::string& path) {
  const qtfixtures::Json probe = qtfixtures::ProbeJson(path);
  std::vector<std::pair<int64_t, int64_t>> packets;
  for (const qtfixtures::Json& packet : probe["packets"].elements()) {
    packets.emplace_back(packet["pos"].integer(), packet["stream_index"].integer());
  }
  std::sort(packets.begin(), packets.end());
  std::vector<int64_t> order;
  for (const auto& packet : packets) {
    if (order.empty() || order.back() != packet.second) order.push_back(packet.second);
  }
  return order;
}

// A second of video and of sound: two half-second chunks of each, one track's after the
// other's in time order, or every chunk of the first track first.
TEST_F(MovieSavingPeersTest, InterleavedInHalfSecondsOrNot) {
  Movie movie = OpenMovie(qtfixtures::Simple());
  ASSERT_NE(movie, nullptr);
  struct Case {
    const char* what;
    long flags;
    std::vector<int64_t> order;
  };
  const Case cases[] = {
      {"interleaved", kDataFork, {0, 1, 0, 1}},
      {"the movie first", kDataFork | flattenForceMovieResourceBeforeMovieData, {0, 1, 0, 1}},
      {"not interleaved", kDataFork | flattenDontInterleaveFlatten, {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = qtfixtures::Scratch(std::string("simple ") + c.what + ".mov");
    ASSERT_EQ(Flatten(movie, path, c.flags), noErr);
    EXPECT_EQ(StreamsInFileOrder(path), c.order);
    EXPECT_EQ(DecodedChecksums(path, false), DecodedChecksums(qtfixtures::Simple(), false));
  }
  DisposeMovie(movie);
}

TEST_F(MovieSavingPeersTest, ActiveTracksOnlyLeaveNoReferenceBehind) {
  Movie movie = OpenMovie(qtfixtures::ManyTracks());
  ASSERT_NE(movie, nullptr);
  std::vector<std::string> enabled;
  const std::vector<std::string> all = ContentsOf(movie);
  for (long t = 1; t <= GetMovieTrackCount(movie); ++t) {
    if (GetTrackEnabled(GetMovieIndTrack(movie, t))) enabled.push_back(all[t - 1]);
  }
  ASSERT_EQ(enabled.size(), 2u) << "raw video and 'twos' sound";
  const std::string path = qtfixtures::Scratch("active tracks of many.mov");
  ASSERT_EQ(Flatten(movie, path, kDataFork | flattenActiveTracksOnly), noErr);
  DisposeMovie(movie);
  EXPECT_EQ(ContentsOf(path), enabled);
  movie = OpenMovie(path);
  ASSERT_NE(movie, nullptr);
  EXPECT_EQ(GetTrackReferenceCount(GetMovieIndTrack(movie, 1), Code("tmcd")), 0)
      << "no reference to the time code track left behind";
  DisposeMovie(movie);
  ExpectProbedAsRead(path);
}

TEST_F(MovieSavingPeersTest, ExistingFilesKeepTheirModes) {
  const std::string folder = EmptyFolder("existing modes");
  Movie movie = OpenMovie(ThreeTrackFile());
  ASSERT_NE(movie, nullptr);
  const std::vector<std::string> contents = ContentsOf(movie);
  struct Case {
    const char* what;
    long fileFlags;
    mode_t mode;
    OSErr error;
  };
  const Case cases[] = {
      {"deleted first", createMovieFileDeleteCurFile, 0644, noErr},
      {"used as it is", 0, 0640, noErr},
      {"read-only, deleted first", createMovieFileDeleteCurFile, 0444, noErr},
      {"read-only, to be used as it is", 0, 0444, permErr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.error == permErr && geteuid() == 0) continue;  // root writes whatever the mode
    const std::string path = folder + "/" + c.what + ".mov";
    std::ofstream(path) << "what was there";
    chmod(path.c_str(), c.mode);
    EXPECT_EQ(Flatten(movie, path, kDataFork, c.fileFlags), c.error);
    if (c.error == noErr) {
      EXPECT_EQ(ContentsOf(path), contents);
      struct stat status;
      stat(path.c_str(), &status);
      EXPECT_EQ(status.st_mode & 0777, c.mode) << "the mode of the file it replaced";
    } else {
      EXPECT_EQ(qtfixtures::ReadFile(path), "what was there");
    }
  }
  DisposeMovie(movie);
}

// A file size limit stands for a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, previous_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*previous_)(int) = nullptr;
};

TEST_F(MovieSavingPeersTest, FullDiskLeavesWhatWasThere) {
  const std::string folder = EmptyFolder("full disk");
  const std::string path = folder + "/the file.mov";
  std::ofstream(path) << "what was there";
  Movie movie = OpenMovie(ThreeTrackFile());
  ASSERT_NE(movie, nullptr);
  Movie small = qttest::makeMovie(ThreeTrackSpec());
  const std::string reference = folder + "/reference.mov";
  ASSERT_EQ(SaveReference(small, reference), noErr);
  FSSpec spec = SpecOf(reference);
  short file = 0;
  ASSERT_EQ(OpenMovieFile(&spec, &file, fsRdWrPerm), noErr);
  const std::string held = qtfixtures::ReadFile(reference);
  {
    FileSizeLimit full(held.size() + 100);
    EXPECT_EQ(Flatten(movie, path), dskFulErr);
    EXPECT_EQ(AddMovieResource(movie, file, nullptr, nullptr), dskFulErr) << "a movie atom more than 100 bytes long";
  }
  CloseMovieFile(file);
  DisposeMovie(small);
  DisposeMovie(movie);
  EXPECT_EQ(qtfixtures::ReadFile(path), "what was there");
  EXPECT_EQ(qtfixtures::ReadFile(reference), held) << "the movie atom cut short taken back";
  EXPECT_EQ(Entries(folder), (std::vector<std::string>{"reference.mov", "the file.mov"})) << "nothing beside them";
}

}  // namespace
