// Movie files that are short, corrupted or hostile: each gives an error code (or a movie
// whose every read is checked), never a crash, a hang or a read past its bytes. A fuzz
// test mutates real files and runs them through every reader.
#include <cstring>
#include <fstream>
#include <functional>
#include <vector>

#include <fixtures.h>
#include <random_source.h>

#include "quicktime_test.h"

namespace {

using BadFilesTest = QuickTimeTest;

// Writes the value over four existing bytes, highest byte first, as atoms store numbers:
// 0x00FFFFFF becomes 00 FF FF FF. The string never grows, so at + 4 must not exceed its size.
void PutBigEndian(std::string& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (24 - 8 * i));
}

// Where the atom at a path of types ("moov/trak/mdia") starts, or npos.
size_t FindAtom(const std::string& bytes, const std::string& path) {
  // These bounds hold the range being searched. A match narrows them to the inside of the atom
  // found, so the next type in the path is looked for among its children only.
  size_t begin = 0, end = bytes.size();
  size_t found = std::string::npos;
  // Four characters of type and one slash make a step of 5: "moov/trak" has its parts at 0 and 5.
  // A type of another length would shift the parts after it.
  for (size_t part = 0; part < path.size(); part += 5) {
    const std::string type = path.substr(part, 4);
    found = std::string::npos;
    for (size_t at = begin; at + 8 <= end;) {
      uint32_t size = 0;
      for (int i = 0; i < 4; ++i) size = size << 8 | static_cast<unsigned char>(bytes[at + i]);
      // A size of 0 would keep the loop in place for ever, and one past the end would lead out of
      // the parent. Either ends the search at this level. A size of 1, which announces a 64-bit
      // size, stops here too.
      if (size < 8 || at + size > end) break;
      // The first match wins, so a path through "trak" leads to the movie's first track.
      if (bytes.compare(at + 4, 4, type) == 0) {
        found = at;
        begin = at + 8;
        end = at + size;
        break;
      }
      at += size;
    }
    if (found == std::string::npos) return found;
  }
  // The position is that of the atom's size field, so callers count field offsets from there: 8
  // bytes of header, 4 of version and flags, then the atom's own fields from 12 on.
  return found;
}

// Every reader over the bytes: a movie file, the bytes in memory through the 'ptr ' data
// handler, and a movie atom in a handle. What opens is read everywhere: each track's
// samples at several times.
OSErr ReadEverywhere(const std::string& bytes, const std::string& path) {
  {
    // The block ends the stream's life, which flushes and closes the file before OpenMovie reads
    // it.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  OSErr error = noErr;
  // Only this opening sets the error that is returned. The other two readers run for their
  // behaviour alone, and their results are dropped.
  Movie fromFile = QuickTimeTest::OpenMovie(path, &error);
  Movie fromMemory = nullptr;
  if (!bytes.empty()) {
    // The record holds the address of the caller's bytes, not a copy, so they must stay unchanged
    // until the movie is disposed of at the end.
    PointerDataRefRecord record{const_cast<char*>(bytes.data()), static_cast<Size>(bytes.size())};
    Handle reference = nullptr;
    PtrToHand(&record, &reference, sizeof record);
    NewMovieFromDataRef(&fromMemory, 0x501, nullptr, reference, FOUR_CHAR_CODE("ptr "));
    DisposeHandle(reference);
  }
  Movie fromHandle = nullptr;
  const size_t moov = FindAtom(bytes, "moov");
  // FindAtom gives npos for a movie atom that runs past the end, so the handle reader is left out
  // for such damage. Otherwise the handle takes everything from the atom to the end of the bytes.
  if (moov != std::string::npos) {
    Handle atom = nullptr;
    PtrToHand(bytes.data() + moov, &atom, static_cast<long>(bytes.size() - moov));
    NewMovieFromHandle(&fromHandle, atom, 0, nullptr);
    DisposeHandle(atom);
  }
  Handle data = NewHandle(0);
  for (Movie movie : {fromFile, fromMemory, fromHandle}) {
    if (movie == nullptr) continue;
    GetMovieDuration(movie);
    for (long t = 1; t <= GetMovieTrackCount(movie); ++t) {
      Media media = GetTrackMedia(GetMovieIndTrack(movie, t));
      const TimeValue duration = GetMediaDuration(media);
      // The start, the middle, the last unit and the end itself, which is one past the last. With
      // a duration of 0 the third becomes -1, so a negative time is tried as well. The results are
      // not looked at: the reads only have to return.
      for (TimeValue time : {TimeValue(0), duration / 2, duration - 1, duration}) {
        GetMediaSample(media, data, 0, nullptr, time, nullptr, nullptr, nullptr, nullptr, 0, nullptr, nullptr);
      }
    }
    DisposeMovie(movie);
  }
  DisposeHandle(data);
  return error;
}

// Applies one damage at a time to a good file and compares the code that opening it by path gives.
// Broken atom sizes, a count too large for its atom and a lost movie header give invalidMovie;
// tables that fit their atoms but contradict each other give invalidSampleTable.
TEST_F(BadFilesTest, EachDamageGivesItsError) {
  const std::string path = qtfixtures::Scratch("damaged.mov");
  ASSERT_TRUE(qttest::writeMovieFile(ThreeTrackSpec(), path));
  const std::string good = qtfixtures::ReadFile(path);
  const size_t moov = FindAtom(good, "moov");
  const size_t stbl = FindAtom(good, "moov/trak/mdia/minf/stbl");
  ASSERT_NE(stbl, std::string::npos);
  // Offsets are looked up in the undamaged file. They hold in the copies because the cases that
  // use them overwrite bytes without moving any.
  auto at = [&](const char* child) { return FindAtom(good, std::string("moov/trak/mdia/minf/stbl/") + child); };

  struct Case {
    const char* what;
    std::function<void(std::string&)> damage;
    OSErr error;
  };
  const Case cases[] = {
      {"no bytes", [](std::string& b) { b.clear(); }, noMovieFound},
      {"cut in the movie atom", [&](std::string& b) { b.resize(moov + (b.size() - moov) / 2); }, invalidMovie},
      {"movie atom past the end", [&](std::string& b) { PutBigEndian(b, moov, 0x7FFFFFF0); }, invalidMovie},
      {"child past its parent", [&](std::string& b) { PutBigEndian(b, stbl, 0x00FFFFFF); }, invalidMovie},
      {"atom smaller than its header", [&](std::string& b) { PutBigEndian(b, stbl, 4); }, invalidMovie},
      {"64-bit size past the end",
       [&](std::string& b) {
         // A size of 1 says that a 64-bit size follows the type. The eight bytes there are really
         // the first child's size and type, so the child's size lands in the upper half: even a
         // size of 8 would read as more than 32 gigabytes.
         PutBigEndian(b, stbl, 1);
       },
       invalidMovie},
      {"sizes that disagree with the durations", [&](std::string& b) { PutBigEndian(b, at("stsz") + 16, 9); },
       invalidSampleTable},
      {"a count no atom can hold", [&](std::string& b) { PutBigEndian(b, at("stts") + 12, 0xFFFFFFFF); },
       invalidMovie},
      {"chunk runs past the chunks", [&](std::string& b) { PutBigEndian(b, at("stsc") + 16, 500); },
       invalidSampleTable},
      {"no samples in a chunk", [&](std::string& b) { PutBigEndian(b, at("stsc") + 20, 0); }, invalidSampleTable},
      {"a description that is not there", [&](std::string& b) { PutBigEndian(b, at("stsc") + 24, 5); },
       invalidSampleTable},
      {"samples beyond 32 bits of chunk room",
       [&](std::string& b) {
         // Two chunks of 0x80000000 samples make 0x100000000, which is 0 in 32 bits, so a capacity
         // summed in 32 bits would come out wrong.
         PutBigEndian(b, at("stsc") + 20, 0x80000000);
         PutBigEndian(b, at("stsz") + 16, 0xFFFFFFFF);
       },
       invalidSampleTable},
      {"a media of time scale 0",
       [&](std::string& b) { PutBigEndian(b, FindAtom(b, "moov/trak/mdia/mdhd") + 20, 0); }, invalidMedia},
      {"no movie header", [&](std::string& b) { b.replace(FindAtom(b, "moov/mvhd") + 4, 4, "xxxx"); }, invalidMovie},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy keeps the damages from adding up. The file at path is overwritten in each turn,
    // which is why the good bytes were read before the loop.
    std::string bytes = good;
    c.damage(bytes);
    EXPECT_EQ(ReadEverywhere(bytes, path), c.error);
  }
}

TEST_F(BadFilesTest, ChunksOutsideTheFileFailWhenRead) {
  const std::string path = qtfixtures::Scratch("far chunks.mov");
  ASSERT_TRUE(qttest::writeMovieFile(ThreeTrackSpec(), path));
  std::string bytes = qtfixtures::ReadFile(path);
  const size_t stco = FindAtom(bytes, "moov/trak/mdia/minf/stbl/stco");
  PutBigEndian(bytes, stco + 16, 0xFFFFFF00);
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  Movie movie = OpenMovie(path);
  ASSERT_NE(movie, nullptr);
  Handle data = NewHandle(0);
  EXPECT_EQ(GetMediaSample(GetTrackMedia(GetMovieIndTrack(movie, 1)), data, 0, nullptr, 0, nullptr, nullptr, nullptr,
                           nullptr, 1, nullptr, nullptr),
            couldNotResolveDataRef);
  DisposeHandle(data);
  DisposeMovie(movie);
}

TEST_F(BadFilesTest, MutatedFilesThroughEveryReader) {
  const std::string ours = qtfixtures::Scratch("fuzz source.mov");
  ASSERT_TRUE(qttest::writeMovieFile(ThreeTrackSpec(), ours));
  const std::string path = qtfixtures::Scratch("fuzzed.mov");
  rbhost::testing::RandomSource random(20240611);
  for (const std::string& source : {ours, qtfixtures::Simple(), qtfixtures::ManyTracks(), qtfixtures::Reordered(),
                                     qtfixtures::Fragmented()}) {
    const std::string original = qtfixtures::ReadFile(source);
    const size_t moov = FindAtom(original, "moov");
    ASSERT_NE(moov, std::string::npos);
    for (int round = 0; round < 150; ++round) {
      std::string bytes = original;
      const int changes = random.uniform(1, 4);
      for (int c = 0; c < changes; ++c) {
        // Mostly in the movie atom, where the structure is.
        const auto position = static_cast<size_t>(random.uniform(static_cast<int32_t>(moov),
                                                                 static_cast<int32_t>(bytes.size() - 4)));
        switch (random.uniform(0, 3)) {
          case 0: bytes[position] = static_cast<char>(random.uniform(0, 255)); break;
          case 1: PutBigEndian(bytes, position, random.word()); break;
          case 2: PutBigEndian(bytes, position, static_cast<uint32_t>(random.uniform(0, 16))); break;
          case 3: bytes.resize(position); break;
        }
        if (bytes.size() < moov + 8) break;
      }
      ReadEverywhere(bytes, path);
    }
  }
}

// Where every atom of the tree starts, containers walked into.
void CollectAtoms(const std::string& bytes, size_t begin, size_t end, std::vector<size_t>& atoms) {
  static const std::string kContainers = "moov trak mdia minf stbl edts dinf mvex moof traf ";
  for (size_t at = begin; end - at >= 8;) {
    uint32_t size = 0;
    for (int i = 0; i < 4; ++i) size = size << 8 | static_cast<unsigned char>(bytes[at + i]);
    if (size < 8 || size > end - at) return;
    atoms.push_back(at);
    const bool container = kContainers.find(bytes.substr(at + 4, 4) + ' ') != std::string::npos;
    if (container) CollectAtoms(bytes, at + 8, at + size, atoms);
    at += size;
  }
}

// Whole atoms changed: cut to a few bytes, doubled (their parents now too short), given
// a container's type, removed, or given a 64-bit size.
TEST_F(BadFilesTest, AtomsRearrangedThroughEveryReader) {
  const std::string ours = qtfixtures::Scratch("rearranged source.mov");
  ASSERT_TRUE(qttest::writeMovieFile(ThreeTrackSpec(), ours));
  const std::string path = qtfixtures::Scratch("rearranged.mov");
  const char* const kTypes[] = {"moov", "trak", "mdia", "minf", "stbl", "stsc", "stsz", "udta", "moof", "traf"};
  rbhost::testing::RandomSource random(1);
  for (const std::string& source : {ours, qtfixtures::Simple(), qtfixtures::ManyTracks(), qtfixtures::Reordered(),
                                     qtfixtures::Fragmented()}) {
    const std::string original = qtfixtures::ReadFile(source);
    for (int round = 0; round < 60; ++round) {
      std::string bytes = original;
      for (int c = random.uniform(1, 4); c > 0; --c) {
        std::vector<size_t> atoms;
        CollectAtoms(bytes, 0, bytes.size(), atoms);
        if (atoms.empty()) break;
        const size_t at = atoms[static_cast<size_t>(random.uniform(0, static_cast<int32_t>(atoms.size()) - 1))];
        uint32_t size = 0;
        for (int i = 0; i < 4; ++i) size = size << 8 | static_cast<unsigned char>(bytes[at + i]);
        switch (random.uniform(0, 4)) {
          case 0: PutBigEndian(bytes, at, static_cast<uint32_t>(random.uniform(0, 24))); break;
          case 1: bytes.insert(at, bytes.substr(at, size)); break;
          case 2: bytes.replace(at + 4, 4, kTypes[random.uniform(0, 9)]); break;
          case 3: bytes.erase(at, size); break;
          case 4: PutBigEndian(bytes, at, 1); break;
        }
      }
      ReadEverywhere(bytes, path);
    }
  }
}

}  // namespace

namespace {

// Imported files (WAV, MP3, AVI: their data, frames and index) and pictures, damaged
// anywhere, through the importers, the graphics importers and the thumbnails.
TEST_F(BadFilesTest, MutatedImportedFilesAndPictures) {
  rbhost::testing::RandomSource random(7);
  const std::string sources[] = {qtfixtures::Wave(), qtfixtures::Mp3(), qtfixtures::Avi(), qtfixtures::Picture("png"),
                                 qtfixtures::Picture("gif"), qtfixtures::Picture("bmp"), qtfixtures::Picture("jpg")};
  for (const std::string& source : sources) {
    const std::string original = qtfixtures::ReadFile(source);
    const std::string path = qtfixtures::Scratch("fuzzed" + source.substr(source.rfind('.')));
    for (int round = 0; round < 40; ++round) {
      std::string bytes = original;
      for (int c = random.uniform(1, 4); c > 0 && bytes.size() > 8; --c) {
        const auto position = static_cast<size_t>(random.uniform(0, static_cast<int32_t>(bytes.size() - 5)));
        switch (random.uniform(0, 2)) {
          case 0: bytes[position] = static_cast<char>(random.uniform(0, 255)); break;
          case 1: PutBigEndian(bytes, position, random.word()); break;
          case 2: bytes.resize(position + 4); break;
        }
      }
      ReadEverywhere(bytes, path);
      FSSpec spec = QuickTimeTest::SpecOf(path);
      ComponentInstance importer = nullptr;
      if (GetGraphicsImporterForFile(&spec, &importer) == noErr) {
        Rect bounds;
        GraphicsImportGetNaturalBounds(importer, &bounds);
        CloseComponent(importer);
      }
      short file = 0;
      if (FSpOpenDF(&spec, fsRdPerm, &file) == noErr) {
        PicHandle thumbnail = reinterpret_cast<PicHandle>(NewHandle(0));
        MakeThumbnailFromPictureFile(file, 0, thumbnail, nullptr);
        KillPicture(thumbnail);
        FSClose(file);
      }
    }
  }
}

}  // namespace
