// Movies saved: flattened into files that hold every sample (checked against their sources
// by our reader and by ffmpeg's frame checksums), written as reference movies whose media
// stay in their own files, the flags of both, the progress procedure, and failures that
// leave what was there as it was.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <fixtures.h>

#include "movie_frames.h"
#include "quicktime_test.h"

namespace {

namespace fs = std::filesystem;

constexpr long kDataFork = flattenAddMovieToDataFork;
constexpr long kReplace = createMovieFileDeleteCurFile | createMovieFileDontCreateResFile;

class MovieSavingTest : public QuickTimeTest {
 protected:
  // A folder of the test's own, for files whose neighbours it checks.
  std::string Folder(const std::string& name) {
    const std::string folder = qtfixtures::Scratch(name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
  }
};

OSErr Flatten(Movie movie, const std::string& path, long flags = kDataFork, long fileFlags = kReplace) {
  FSSpec spec = QuickTimeTest::SpecOf(path);
  FlattenMovie(movie, flags, &spec, Code("TVOD"), -1, fileFlags, nullptr, nullptr);
  return GetMoviesError();
}

// The movie as a reference movie in a new file, as a program saves one.
OSErr SaveReference(Movie movie, const std::string& path, long fileFlags = createMovieFileDeleteCurFile |
                                                                          createMovieFileDontCreateMovie) {
  FSSpec spec = QuickTimeTest::SpecOf(path);
  short file = 0;
  OSErr error = CreateMovieFile(&spec, Code("TVOD"), -1, fileFlags, &file, nullptr);
  if (error != noErr) return error;
  short id = 128;
  error = AddMovieResource(movie, file, &id, nullptr);
  EXPECT_EQ(id, movieInDataForkResID);
  CloseMovieFile(file);
  return error;
}

// A checksum of bytes (64-bit FNV-1a), so that what differs prints short.
std::string Checksum(const std::string& bytes) {
  uint64_t hash = 0xCBF29CE484222325u;
  for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3u;
  return std::to_string(bytes.size()) + " bytes, checksum " + std::to_string(hash);
}

// What a movie holds, track by track: its media type, format, time scale, durations,
// sample count and every sample's bytes; what cannot be read says so.
std::vector<std::string> ContentsOf(Movie movie) {
  std::vector<std::string> tracks;
  Handle data = NewHandle(0);
  Handle description = NewHandle(0);
  for (long t = 1; t <= GetMovieTrackCount(movie); ++t) {
    Track track = GetMovieIndTrack(movie, t);
    Media media = GetTrackMedia(track);
    OSType type = 0;
    GetMediaHandlerDescription(media, &type, nullptr, nullptr);
    GetMediaSampleDescription(media, 1, reinterpret_cast<SampleDescriptionHandle>(description));
    std::string contents = TextOf(type) + " " + TextOf(reinterpret_cast<SampleDescription*>(*description)->dataFormat) +
                           " scale " + std::to_string(GetMediaTimeScale(media)) + " track " +
                           std::to_string(GetTrackDuration(track)) + " media " +
                           std::to_string(GetMediaDuration(media)) + " samples " +
                           std::to_string(GetMediaSampleCount(media)) + ": ";
    std::string samples;
    for (TimeValue time = 0; time < GetMediaDuration(media);) {
      TimeValue start = 0, duration = 0;
      long count = 0;
      const OSErr error = GetMediaSample(media, data, 0, nullptr, time, &start, &duration, nullptr, nullptr, 0,
                                         &count, nullptr);
      if (error != noErr) {
        contents += "error " + std::to_string(error) + " after ";
        break;
      }
      samples += QuickTimeTest::BytesOf(data);
      time = start + std::max<TimeValue>(1, duration * count);
    }
    tracks.push_back(contents + Checksum(samples));
  }
  DisposeHandle(description);
  DisposeHandle(data);
  return tracks;
}

std::vector<std::string> ContentsOf(const std::string& path) {
  Movie movie = QuickTimeTest::OpenMovie(path);
  if (movie == nullptr) return {"no movie"};
  std::vector<std::string> contents = ContentsOf(movie);
  DisposeMovie(movie);
  return contents;
}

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

std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

struct Source {
  const char* what;
  std::string path;
  bool imported = false;  // its container's packets are not its samples
  // Why its packets' times are not those of its samples, when they are not.
  const char* otherTimes = nullptr;
};

std::vector<Source> Sources() {
  movieframes::MakeAll();
  return {
      {"many kinds of track", qtfixtures::ManyTracks()},
      {"reordered frames", qtfixtures::Reordered()},
      {"fragments", qtfixtures::Fragmented(), false,
       "a sample table has no gaps: the pause before the sound's second fragment lengthens its first sample"},
      {"H.264 with B-frames", movieframes::PathOf("h264 reordered.mov")},
      {"MPEG-4 with B-frames", movieframes::PathOf("mpeg4 reordered.mov")},
      {"qtrle", movieframes::PathOf("qtrle.mov")},
      {"imported AVI", qtfixtures::Avi(), true},
      {"imported WAV", qtfixtures::Wave(), true},
  };
}

TEST_F(MovieSavingTest, FlattenedMoviesHoldTheirSourcesSamplesAndFfmpegDecodesThemAlike) {
  for (const Source& source : Sources()) {
    SCOPED_TRACE(source.what);
    Movie movie = OpenMovie(source.path);
    ASSERT_NE(movie, nullptr);
    const std::string path = qtfixtures::Scratch(std::string("flattened ") + source.what + ".mov");
    ASSERT_EQ(Flatten(movie, path), noErr);
    EXPECT_EQ(ContentsOf(path), ContentsOf(movie));
    DisposeMovie(movie);
    const std::string decoded = DecodedChecksums(source.path, source.imported);
    ASSERT_NE(decoded.find("#tb"), std::string::npos) << "ffmpeg decodes the source";
    EXPECT_EQ(DecodedChecksums(path, source.imported), decoded);
    if (!source.imported && source.otherTimes == nullptr) {
      EXPECT_EQ(PacketChecksums(path), PacketChecksums(source.path));
    }
    if (!source.imported) {
      EXPECT_EQ(MetadataOf(path), MetadataOf(source.path));
    }
  }
}

TEST_F(MovieSavingTest, FlattenedFileStandsAloneWithoutItsSource) {
  const std::string source = qtfixtures::Scratch("source to delete.mov");
  fs::copy_file(qtfixtures::Simple(), source, fs::copy_options::overwrite_existing);
  Movie movie = OpenMovie(source);
  ASSERT_NE(movie, nullptr);
  const std::vector<std::string> contents = ContentsOf(movie);
  const std::string flattened = qtfixtures::Scratch("stands alone.mov");
  ASSERT_EQ(Flatten(movie, flattened), noErr);
  DisposeMovie(movie);
  fs::remove(source);
  EXPECT_EQ(ContentsOf(flattened), contents);
}

// Over the file the movie reads from: the movie keeps reading what it read, and the file
// becomes the flattened movie.
TEST_F(MovieSavingTest, FlattenedOverItsOwnFile) {
  const std::string path = qtfixtures::Scratch("flattened over itself.mov");
  fs::copy_file(qtfixtures::ManyTracks(), path, fs::copy_options::overwrite_existing);
  Movie movie = OpenMovie(path);
  ASSERT_NE(movie, nullptr);
  const std::vector<std::string> contents = ContentsOf(movie);
  ASSERT_EQ(Flatten(movie, path), noErr);
  EXPECT_EQ(ContentsOf(movie), contents);
  EXPECT_EQ(ContentsOf(path), contents);
  DisposeMovie(movie);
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

std::vector<std::string> TopLevelAtoms(const std::string& path) {
  const std::string bytes = qtfixtures::ReadFile(path);
  std::vector<std::string> atoms;
  for (size_t at = 0; at + 8 <= bytes.size();) {
    uint64_t size = 0;
    for (int i = 0; i < 4; ++i) size = size << 8 | static_cast<unsigned char>(bytes[at + i]);
    atoms.push_back(bytes.substr(at + 4, 4));
    if (size < 8) break;
    at += size;
  }
  return atoms;
}

TEST_F(MovieSavingTest, FlattenFlags) {
  Movie movie = OpenMovie(qtfixtures::Simple());
  ASSERT_NE(movie, nullptr);
  const std::vector<std::string> contents = ContentsOf(movie);
  struct Case {
    const char* what;
    long flags;
    std::vector<std::string> atoms;
    bool interleaved;
  };
  const Case cases[] = {
      {"the movie after its data, interleaved", kDataFork, {"ftyp", "mdat", "moov"}, true},
      {"the movie first", kDataFork | flattenForceMovieResourceBeforeMovieData, {"ftyp", "moov", "mdat"}, true},
      {"not interleaved", kDataFork | flattenDontInterleaveFlatten, {"ftyp", "mdat", "moov"}, false},
      {"without the data fork flag: the data fork all the same", 0, {"ftyp", "mdat", "moov"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = qtfixtures::Scratch(std::string(c.what) + ".mov");
    ASSERT_EQ(Flatten(movie, path, c.flags), noErr);
    EXPECT_EQ(TopLevelAtoms(path), c.atoms);
    EXPECT_EQ(ContentsOf(path), contents);
    // A second of each track: two half-second chunks of each, one track's after the other's.
    const std::vector<int64_t> order = StreamsInFileOrder(path);
    EXPECT_EQ(order.size(), c.interleaved ? 4u : 2u) << ::testing::PrintToString(order);
  }
  FSSpec spec = SpecOf(qtfixtures::Scratch("data reference record.mov"));
  FlattenMovie(movie, kDataFork | flattenFSSpecPtrIsDataRefRecordPtr, &spec, 0, 0, kReplace, nullptr, nullptr);
  EXPECT_EQ(GetMoviesError(), paramErr);
  FlattenMovie(movie, kDataFork, nullptr, 0, 0, kReplace, nullptr, nullptr);
  EXPECT_EQ(GetMoviesError(), paramErr);
  short id = 128;
  spec = SpecOf(qtfixtures::Scratch("its resource ID.mov"));
  FlattenMovie(movie, kDataFork, &spec, 0, 0, kReplace, &id, nullptr);
  EXPECT_EQ(id, movieInDataForkResID);
  DisposeMovie(movie);
}

TEST_F(MovieSavingTest, ActiveTracksOnly) {
  Movie movie = OpenMovie(qtfixtures::ManyTracks());
  ASSERT_NE(movie, nullptr);
  std::vector<std::string> enabled;
  const std::vector<std::string> all = ContentsOf(movie);
  for (long t = 1; t <= GetMovieTrackCount(movie); ++t) {
    if (GetTrackEnabled(GetMovieIndTrack(movie, t))) enabled.push_back(all[t - 1]);
  }
  ASSERT_EQ(enabled.size(), 2u) << "raw video and 'twos' sound";
  const std::string path = qtfixtures::Scratch("active tracks.mov");
  ASSERT_EQ(Flatten(movie, path, kDataFork | flattenActiveTracksOnly), noErr);
  DisposeMovie(movie);
  EXPECT_EQ(ContentsOf(path), enabled);
  movie = OpenMovie(path);
  ASSERT_NE(movie, nullptr);
  EXPECT_EQ(GetTrackReferenceCount(GetMovieIndTrack(movie, 1), Code("tmcd")), 0)
      << "no reference to the time code track left behind";
  EXPECT_EQ(qtfixtures::ProbeFile(path).streams.size(), 2u);
  DisposeMovie(movie);
}

TEST_F(MovieSavingTest, ExistingFiles) {
  const std::string folder = Folder("existing files");
  Movie movie = OpenMovie(qtfixtures::Simple());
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
    const std::string path = folder + "/" + c.what + ".mov";
    std::ofstream(path) << "what was there";
    chmod(path.c_str(), c.mode);
    if (c.error == permErr && geteuid() == 0) continue;  // root writes whatever the mode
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
  fs::create_directory(folder + "/a folder.mov");
  EXPECT_EQ(Flatten(movie, folder + "/a folder.mov"), ioErr);
  EXPECT_EQ(Entries(folder + "/a folder.mov").size(), 0u);
  DisposeMovie(movie);
  EXPECT_EQ(Entries(folder).size(), 5u) << "nothing left beside the files";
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

 private:
  rlimit saved_{};
  void (*previous_)(int) = nullptr;
};

TEST_F(MovieSavingTest, FailuresLeaveWhatWasThere) {
  const std::string folder = Folder("failures");
  const std::string path = folder + "/the file.mov";
  std::ofstream(path) << "what was there";
  Movie movie = OpenMovie(qtfixtures::Simple());
  ASSERT_NE(movie, nullptr);
  {
    FileSizeLimit full(4096);
    EXPECT_EQ(Flatten(movie, path), dskFulErr);
  }
  DisposeMovie(movie);

  // Samples the file it reads from no longer holds.
  const std::string cut = folder + "/cut.mov";
  fs::copy_file(qtfixtures::Simple(), cut);
  movie = OpenMovie(cut);
  ASSERT_NE(movie, nullptr);
  fs::resize_file(cut, 100);
  EXPECT_EQ(Flatten(movie, path), couldNotResolveDataRef);
  DisposeMovie(movie);

  EXPECT_EQ(qtfixtures::ReadFile(path), "what was there");
  EXPECT_EQ(Entries(folder), (std::vector<std::string>{"cut.mov", "the file.mov"})) << "nothing left beside it";
}

struct Call {
  Movie movie;
  short message;
  short operation;
  Fixed fraction;
  long refcon;
};

struct Recorder {
  std::vector<Call> calls;
  OSErr answer = noErr;       // from the first update on
  bool callsQuickTime = false;  // an operation that fails, from within the procedure
  bool disposes = false;        // disposes of the movie at the first update
};

Recorder* gRecorder = nullptr;

OSErr Record(Movie movie, short message, short operation, Fixed fraction, long refcon) {
  gRecorder->calls.push_back({movie, message, operation, fraction, refcon});
  if (message != movieProgressUpdatePercent) return noErr;
  if (gRecorder->callsQuickTime) GetMovieIndTrack(movie, 99);
  if (gRecorder->disposes && gRecorder->calls.size() == 2) DisposeMovie(movie);
  return gRecorder->answer;
}

TEST_F(MovieSavingTest, ProgressProcedure) {
  const std::string folder = Folder("progress");
  Movie movie = OpenMovie(qtfixtures::ManyTracks());
  ASSERT_NE(movie, nullptr);
  Recorder recorder;
  gRecorder = &recorder;
  SetMovieProgressProc(movie, Record, 0x1234);
  ASSERT_EQ(Flatten(movie, folder + "/told.mov"), noErr);
  ASSERT_GE(recorder.calls.size(), 4u);
  EXPECT_EQ(recorder.calls.front().message, movieProgressOpen);
  EXPECT_EQ(recorder.calls.front().fraction, 0);
  EXPECT_EQ(recorder.calls.back().message, movieProgressClose);
  Fixed before = 0;
  for (size_t i = 1; i + 1 < recorder.calls.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(recorder.calls[i].message, movieProgressUpdatePercent);
    EXPECT_GE(recorder.calls[i].fraction, before);
    before = recorder.calls[i].fraction;
  }
  EXPECT_EQ(before, 0x10000) << "told it is all written";
  EXPECT_LE(recorder.calls.size(), 103u) << "every hundredth";
  for (const Call& call : recorder.calls) {
    EXPECT_EQ(call.movie, movie);
    EXPECT_EQ(call.operation, progressOpFlatten);
    EXPECT_EQ(call.refcon, 0x1234);
  }

  // Cancelled: the error is the procedure's, nothing is written, and it is told to close.
  recorder = Recorder{{}, userCanceledErr};
  EXPECT_EQ(Flatten(movie, folder + "/cancelled.mov"), userCanceledErr);
  ASSERT_EQ(recorder.calls.size(), 3u);
  EXPECT_EQ(recorder.calls.back().message, movieProgressClose);

  // What the procedure calls does not become the flattening's error.
  recorder = Recorder{{}, noErr, true};
  EXPECT_EQ(Flatten(movie, folder + "/called back.mov"), noErr);

  // QuickTime's own procedure has nothing to show here; none is called.
  SetMovieProgressProc(movie, reinterpret_cast<MovieProgressUPP>(-1), 0);
  recorder = Recorder{};
  EXPECT_EQ(Flatten(movie, folder + "/default.mov"), noErr);
  EXPECT_TRUE(recorder.calls.empty());

  // The movie disposed of while it is flattened: the file is written all the same.
  const std::vector<std::string> contents = ContentsOf(movie);
  SetMovieProgressProc(movie, Record, 0);
  recorder = Recorder{{}, noErr, false, true};
  EXPECT_EQ(Flatten(movie, folder + "/disposed of meanwhile.mov"), noErr);
  EXPECT_EQ(ContentsOf(folder + "/disposed of meanwhile.mov"), contents);
  gRecorder = nullptr;
  EXPECT_EQ(Entries(folder), (std::vector<std::string>{"called back.mov", "default.mov", "disposed of meanwhile.mov",
                                                       "told.mov"}));
}

TEST_F(MovieSavingTest, ReferenceMoviesLeadToTheirMediasFiles) {
  for (const Source& source : Sources()) {
    SCOPED_TRACE(source.what);
    Movie movie = OpenMovie(source.path);
    ASSERT_NE(movie, nullptr);
    const std::string path = qtfixtures::Scratch(std::string("reference to ") + source.what + ".mov");
    ASSERT_EQ(SaveReference(movie, path), noErr);
    EXPECT_EQ(TopLevelAtoms(path), std::vector<std::string>{"moov"}) << "no samples of its own";
    EXPECT_EQ(ContentsOf(path), ContentsOf(movie));
    DisposeMovie(movie);
  }
}

// Samples of a movie in memory cannot be reached from a file: a reference movie of one
// reads no samples, not the bytes of its own file where they were.
TEST_F(MovieSavingTest, ReferenceMovieOfAMovieInMemory) {
  Movie movie = qttest::makeMovie(ThreeTrackSpec());
  const std::string path = qtfixtures::Scratch("reference to memory.mov");
  ASSERT_EQ(SaveReference(movie, path), noErr);
  DisposeMovie(movie);
  movie = OpenMovie(path);
  ASSERT_NE(movie, nullptr);
  Handle data = NewHandle(0);
  EXPECT_EQ(GetMediaSample(GetTrackMedia(GetMovieIndTrack(movie, 1)), data, 0, nullptr, 0, nullptr, nullptr, nullptr,
                           nullptr, 1, nullptr, nullptr),
            couldNotResolveDataRef);
  DisposeHandle(data);
  DisposeMovie(movie);
}

TEST_F(MovieSavingTest, CreateMovieFileFlags) {
  const std::string folder = Folder("created");
  struct Case {
    const char* what;
    long flags;
    bool exists;
    bool opened;
    bool movie;
    const char* holds;  // what the file holds after
  };
  const Case cases[] = {
      {"a new file, opened, with a movie", 0, false, true, true, ""},
      {"an existing file deleted first", createMovieFileDeleteCurFile, true, true, true, ""},
      {"an existing file used as it is", 0, true, true, true, "what was there"},
      {"not opened", createMovieFileDontOpenFile, false, false, true, ""},
      {"no movie", createMovieFileDontCreateMovie, false, true, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = folder + "/" + c.what + ".mov";
    if (c.exists) std::ofstream(path) << "what was there";
    FSSpec spec = SpecOf(path);
    short file = -1;
    Movie made = reinterpret_cast<Movie>(1);
    EXPECT_EQ(CreateMovieFile(&spec, Code("TVOD"), -1, c.flags, &file, &made), noErr);
    EXPECT_EQ(file != 0, c.opened);
    EXPECT_EQ(made != nullptr, c.movie);
    if (made != nullptr) {
      EXPECT_EQ(GetMovieTrackCount(made), 0);
      DisposeMovie(made);
    }
    if (file != 0) CloseMovieFile(file);
    EXPECT_EQ(qtfixtures::ReadFile(path), c.holds);
  }
  FSSpec spec{};
  EXPECT_EQ(NativePathNameToFSSpec(const_cast<char*>((folder + "/no folder/x.mov").c_str()), &spec, 0), dirNFErr);
  EXPECT_EQ(CreateMovieFile(nullptr, 0, 0, 0, nullptr, nullptr), paramErr);
}

// When the file cannot be opened (every file number taken), the file it made is gone again.
TEST_F(MovieSavingTest, CreateMovieFileUndoesWhatItMade) {
  const std::string folder = Folder("undone");
  FSSpec open = SpecOf(qtfixtures::Simple());
  std::vector<short> files;
  for (short file = 0; FSpOpenDF(&open, fsRdPerm, &file) == noErr;) files.push_back(file);
  FSSpec spec = SpecOf(folder + "/never.mov");
  short file = 0;
  Movie made = nullptr;
  EXPECT_EQ(CreateMovieFile(&spec, Code("TVOD"), -1, 0, &file, &made), tmfoErr);
  EXPECT_EQ(file, 0);
  EXPECT_EQ(made, nullptr);
  for (short each : files) FSClose(each);
  EXPECT_TRUE(Entries(folder).empty());
}

TEST_F(MovieSavingTest, AddMovieResourceToFilesItCannotWrite) {
  Movie movie = OpenMovie(qtfixtures::Simple());
  ASSERT_NE(movie, nullptr);
  FSSpec spec = SpecOf(qtfixtures::Simple());
  short file = 0;
  ASSERT_EQ(OpenMovieFile(&spec, &file, fsRdPerm), noErr);
  const std::string before = qtfixtures::ReadFile(qtfixtures::Simple());
  EXPECT_EQ(AddMovieResource(movie, file, nullptr, nullptr), wrPermErr);
  CloseMovieFile(file);
  EXPECT_EQ(qtfixtures::ReadFile(qtfixtures::Simple()), before);
  EXPECT_EQ(AddMovieResource(movie, 999, nullptr, nullptr), rfNumErr);
  ASSERT_EQ(FSpOpenDF(&spec, fsRdWrPerm, &file), noErr);
  EXPECT_EQ(AddMovieResource(movie, file, nullptr, nullptr), rfNumErr) << "a file, not a movie file";
  FSClose(file);
  DisposeMovie(movie);
}

// The atoms of a file, for changes to what we wrote.
uint32_t BigEndian(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}
void PutBigEndian(std::string& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (24 - 8 * i));
}

// The first track's samples found through its second data reference, which is the file's
// own: flattened, its description names the flattened file's one data reference.
TEST_F(MovieSavingTest, SamplesOfEveryDataReferenceFlattened) {
  const std::string plain = qtfixtures::Scratch("one data reference.mov");
  ASSERT_TRUE(qttest::writeMovieFile(ThreeTrackSpec(), plain));
  std::string bytes = qtfixtures::ReadFile(plain);
  const size_t dref = bytes.find("dref") - 4;
  const uint32_t size = BigEndian(bytes, dref);
  ASSERT_EQ(BigEndian(bytes, dref + 12), 1u);
  const std::string entry = bytes.substr(dref + 16, size - 16);
  bytes.insert(dref + size, entry);
  PutBigEndian(bytes, dref + 12, 2);
  for (const char* parent : {"moov", "trak", "mdia", "minf", "dinf", "dref"}) {
    const size_t at = bytes.find(parent) - 4;
    PutBigEndian(bytes, at, BigEndian(bytes, at) + static_cast<uint32_t>(entry.size()));
  }
  const size_t description = bytes.find("stsd") - 4 + 16;
  bytes[description + 14] = 0;
  bytes[description + 15] = 2;
  const std::string path = qtfixtures::Scratch("two data references.mov");
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  Movie movie = OpenMovie(path);
  ASSERT_NE(movie, nullptr);
  const std::vector<std::string> contents = ContentsOf(movie);
  ASSERT_EQ(contents, ContentsOf(plain));
  const std::string flattened = qtfixtures::Scratch("two data references flattened.mov");
  ASSERT_EQ(Flatten(movie, flattened), noErr);
  DisposeMovie(movie);
  EXPECT_EQ(ContentsOf(flattened), contents);
}

TEST_F(MovieSavingTest, TheMovieBoxIsKept) {
  Movie movie = OpenMovie(qtfixtures::Simple());
  ASSERT_NE(movie, nullptr);
  const Rect box{10, 20, 10 + 48, 20 + 16};
  SetMovieBox(movie, &box);
  const std::string path = qtfixtures::Scratch("its box.mov");
  ASSERT_EQ(Flatten(movie, path), noErr);
  DisposeMovie(movie);
  movie = OpenMovie(path);
  ASSERT_NE(movie, nullptr);
  Rect kept{};
  GetMovieBox(movie, &kept);
  EXPECT_EQ(std::memcmp(&kept, &box, sizeof box), 0);
  DisposeMovie(movie);
}

}  // namespace
