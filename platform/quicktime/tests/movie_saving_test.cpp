// Movies saved, in both builds: flattened into files that hold every sample, written as
// reference movies whose media stay in their own files, the flags of both, the progress
// procedure, and failures that leave what was there as it was. The movies are ours,
// written by our own writer or made in memory.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fixtures.h>

#include "movie_saving.h"
#include "quicktime_test.h"

namespace {

namespace fs = std::filesystem;
using namespace moviesaving;

using MovieSavingTest = QuickTimeTest;

TEST_F(MovieSavingTest, FlattenedFileStandsAloneWithoutItsSource) {
  const std::string source = qtfixtures::Scratch("source to delete.mov");
  fs::copy_file(ThreeTrackFile(), source, fs::copy_options::overwrite_existing);
  Movie movie = OpenMovie(source);
  ASSERT_NE(movie, nullptr);
  const std::vector<std::string> contents = ContentsOf(movie);
  const std::string flattened = qtfixtures::Scratch("stands alone.mov");
  ASSERT_EQ(Flatten(movie, flattened), noErr);
  DisposeMovie(movie);
  fs::remove(source);
  EXPECT_EQ(ContentsOf(flattened), contents);
}

// Half a second of frames of 100 KB each: chunks the system copies from file to file
// where it can, every byte of them.
TEST_F(MovieSavingTest, LargeChunksCopiedWhole) {
  qttest::MovieSpec spec;
  qttest::TrackSpec video;
  video.sampleSize = 100 << 10;
  spec.tracks = {video};
  const std::string source = qtfixtures::Scratch("large chunks.mov");
  ASSERT_TRUE(qttest::writeMovieFile(spec, source));
  Movie movie = OpenMovie(source);
  ASSERT_NE(movie, nullptr);
  const std::string path = qtfixtures::Scratch("large chunks flattened.mov");
  ASSERT_EQ(Flatten(movie, path), noErr);
  EXPECT_EQ(ContentsOf(path), ContentsOf(movie));
  DisposeMovie(movie);
}

// Over the file the movie reads from: the movie keeps reading what it read, and the file
// becomes the flattened movie. Windows replaces no file that is open: there the file
// stays as it was.
TEST_F(MovieSavingTest, FlattenedOverItsOwnFile) {
#ifdef _WIN32
  constexpr OSErr kReplaced = ioErr;
#else
  constexpr OSErr kReplaced = noErr;
#endif
  const std::string folder = EmptyFolder("over itself");
  const std::string path = folder + "/movie.mov";
  fs::copy_file(ThreeTrackFile(), path);
  Movie movie = OpenMovie(path);
  ASSERT_NE(movie, nullptr);
  const std::vector<std::string> contents = ContentsOf(movie);
  EXPECT_EQ(Flatten(movie, path), kReplaced);
  EXPECT_EQ(ContentsOf(movie), contents);
  EXPECT_EQ(ContentsOf(path), contents);
  DisposeMovie(movie);
  EXPECT_EQ(Entries(folder), std::vector<std::string>{"movie.mov"}) << "nothing left beside it";
}

TEST_F(MovieSavingTest, FlattenFlags) {
  Movie movie = OpenMovie(ThreeTrackFile());
  ASSERT_NE(movie, nullptr);
  const std::vector<std::string> contents = ContentsOf(movie);
  struct Case {
    const char* what;
    long flags;
    std::vector<std::string> atoms;
  };
  const Case cases[] = {
      {"the movie after its data", kDataFork, {"ftyp", "mdat", "moov"}},
      {"the movie first", kDataFork | flattenForceMovieResourceBeforeMovieData, {"ftyp", "moov", "mdat"}},
      {"not interleaved", kDataFork | flattenDontInterleaveFlatten, {"ftyp", "mdat", "moov"}},
      {"without the data fork flag: the data fork all the same", 0, {"ftyp", "mdat", "moov"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = qtfixtures::Scratch(std::string(c.what) + ".mov");
    ASSERT_EQ(Flatten(movie, path, c.flags), noErr);
    EXPECT_EQ(TopLevelAtoms(path), c.atoms);
    EXPECT_EQ(ContentsOf(path), contents);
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
  Movie movie = OpenMovie(ThreeTrackFile());
  ASSERT_NE(movie, nullptr);
  const std::vector<std::string> all = ContentsOf(movie);
  const std::string path = qtfixtures::Scratch("active tracks.mov");
  ASSERT_EQ(Flatten(movie, path, kDataFork | flattenActiveTracksOnly), noErr);
  DisposeMovie(movie);
  EXPECT_EQ(ContentsOf(path), (std::vector<std::string>{all[0], all[2]})) << "the second track is disabled";
}

TEST_F(MovieSavingTest, ExistingFilesAndFolders) {
  const std::string folder = EmptyFolder("existing files");
  Movie movie = OpenMovie(ThreeTrackFile());
  ASSERT_NE(movie, nullptr);
  const std::vector<std::string> contents = ContentsOf(movie);
  for (const long fileFlags : {static_cast<long>(createMovieFileDeleteCurFile), 0L}) {
    SCOPED_TRACE(fileFlags);
    const std::string path = folder + "/existing " + std::to_string(fileFlags != 0) + ".mov";
    std::ofstream(path) << "what was there";
    EXPECT_EQ(Flatten(movie, path, kDataFork, fileFlags), noErr);
    EXPECT_EQ(ContentsOf(path), contents);
  }
  fs::create_directory(folder + "/a folder.mov");
  EXPECT_EQ(Flatten(movie, folder + "/a folder.mov"), ioErr);
  EXPECT_TRUE(Entries(folder + "/a folder.mov").empty());
  DisposeMovie(movie);
  EXPECT_EQ(Entries(folder).size(), 3u) << "nothing left beside the files";
}

// Samples the file it reads from no longer holds: nothing is written, and what was there
// stays.
TEST_F(MovieSavingTest, SamplesThatCannotBeReadLeaveWhatWasThere) {
  const std::string folder = EmptyFolder("unreadable samples");
  const std::string path = folder + "/the file.mov";
  std::ofstream(path) << "what was there";
  const std::string cut = folder + "/cut.mov";
  fs::copy_file(ThreeTrackFile(), cut);
  Movie movie = OpenMovie(cut);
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
  OSErr answer = noErr;         // from the first update on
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
  const std::string folder = EmptyFolder("progress");
  Movie movie = OpenMovie(ThreeTrackFile());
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

TEST_F(MovieSavingTest, ReferenceMovieLeadsToItsMediasFile) {
  Movie movie = OpenMovie(ThreeTrackFile());
  ASSERT_NE(movie, nullptr);
  const std::string path = qtfixtures::Scratch("reference.mov");
  ASSERT_EQ(SaveReference(movie, path), noErr);
  EXPECT_EQ(TopLevelAtoms(path), std::vector<std::string>{"moov"}) << "no samples of its own";
  EXPECT_EQ(ContentsOf(path), ContentsOf(movie));
  DisposeMovie(movie);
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
  const std::string folder = EmptyFolder("created");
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
  EXPECT_EQ(CreateMovieFile(nullptr, 0, 0, 0, nullptr, nullptr), paramErr);
}

// When the file cannot be opened (every file number taken), the file it made is gone again.
TEST_F(MovieSavingTest, CreateMovieFileUndoesWhatItMade) {
  const std::string folder = EmptyFolder("undone");
  FSSpec open = SpecOf(ThreeTrackFile());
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
  const std::string path = ThreeTrackFile();
  Movie movie = OpenMovie(path);
  ASSERT_NE(movie, nullptr);
  FSSpec spec = SpecOf(path);
  short file = 0;
  ASSERT_EQ(OpenMovieFile(&spec, &file, fsRdPerm), noErr);
  const std::string before = qtfixtures::ReadFile(path);
  EXPECT_EQ(AddMovieResource(movie, file, nullptr, nullptr), wrPermErr);
  CloseMovieFile(file);
  EXPECT_EQ(qtfixtures::ReadFile(path), before);
  EXPECT_EQ(AddMovieResource(movie, 999, nullptr, nullptr), rfNumErr);
  ASSERT_EQ(FSpOpenDF(&spec, fsRdWrPerm, &file), noErr);
  EXPECT_EQ(AddMovieResource(movie, file, nullptr, nullptr), rfNumErr) << "a file, not a movie file";
  FSClose(file);
  DisposeMovie(movie);
}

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
  std::string bytes = qtfixtures::ReadFile(ThreeTrackFile());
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
  ASSERT_EQ(contents, ContentsOf(ThreeTrackFile()));
  const std::string flattened = qtfixtures::Scratch("two data references flattened.mov");
  ASSERT_EQ(Flatten(movie, flattened), noErr);
  DisposeMovie(movie);
  EXPECT_EQ(ContentsOf(flattened), contents);
}

TEST_F(MovieSavingTest, TheMovieBoxIsKept) {
  Movie movie = OpenMovie(ThreeTrackFile());
  ASSERT_NE(movie, nullptr);
  const Rect box{10, 20, 10 + 60, 20 + 80};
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
