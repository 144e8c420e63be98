// FSSpec records, file types, open files and aliases.
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include <fixtures.h>

#include "quicktime_test.h"

namespace {

using FilesTest = QuickTimeTest;

// Turns native paths into file records and back, and checks how typing, opening and aliasing work
// on those records. The tests put a small scratch file on disk, make its record, then hand that
// record to the call in question. PathOf is the way back used to compare results: it gives "" on
// any failure, so a test that cares which failure it was passes error. Its size is what the call
// is told about a buffer of 1024 bytes, so it must not be more than 1024.
std::string PathOf(const FSSpec& spec, OSErr* error = nullptr, long size = 1024) {
  char path[1024] = {};
  const OSErr result = FSSpecToNativePathName(&spec, path, size, 0);
  if (error != nullptr) *error = result;
  return result == noErr ? path : "";
}

TEST_F(FilesTest, FSSpecRecordsRoundTrip) {
  const std::string file = qtfixtures::Scratch("record round trip.txt");
  std::ofstream(file) << "x";
  FSSpec spec{};
  ASSERT_EQ(NativePathNameToFSSpec(const_cast<char*>(file.c_str()), &spec, 0), noErr);
  EXPECT_EQ(sizeof spec, 262u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(spec.name + 1), spec.name[0]), "record round trip.txt");
  EXPECT_EQ(PathOf(spec), file);

  FSSpec copy;
  std::memcpy(&copy, &spec, sizeof spec);  // as a program copies the 262 bytes
  EXPECT_EQ(PathOf(copy), file);

  const std::string absent = qtfixtures::Scratch("not there yet.mov");
  FSSpec later{};
  EXPECT_EQ(NativePathNameToFSSpec(const_cast<char*>(absent.c_str()), &later, 0), fnfErr)
      << "a missing file in an existing folder still has a record";
  EXPECT_EQ(PathOf(later), absent);
}

// A path is made whole before its record is: separators doubled or at the end, "." and
// "..", on Windows "/" for "\\"; a root is its own folder, and a name in it joins it
// without a second separator.
TEST_F(FilesTest, RecordsOfRootsAndOddPaths) {
  const std::string folder = qtfixtures::Scratch("odd paths");
  std::filesystem::create_directories(folder);
#ifdef _WIN32
  const std::string root = "C:\\";
  std::string forward = folder;
  for (char& c : forward) c = c == '\\' ? '/' : c;
#else
  const std::string root = "/";
  const std::string forward = folder + "//";
#endif
  struct Case {
    std::string path;
    OSErr error;
    std::string record;
  };
  const Case cases[] = {
      {root, noErr, root},
      {root + "kzv-missing.mov", fnfErr, root + "kzv-missing.mov"},
      {folder + "/", noErr, folder},
      {forward, noErr, folder},
      {folder + "/./inner/../", noErr, folder},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    FSSpec spec{};
    EXPECT_EQ(NativePathNameToFSSpec(const_cast<char*>(c.path.c_str()), &spec, 0), c.error);
    EXPECT_EQ(PathOf(spec), c.record);
  }
}

TEST_F(FilesTest, RecordsThatCannotBe) {
  FSSpec spec{};
  const std::string noFolder = qtfixtures::Scratch("no folder/file.mov");
  EXPECT_EQ(NativePathNameToFSSpec(const_cast<char*>(noFolder.c_str()), &spec, 0), dirNFErr);
  // One character more than the name's length byte can count, since that stops at 255.
  const std::string longName = qtfixtures::Scratch(std::string(256, 'n'));
  EXPECT_EQ(NativePathNameToFSSpec(const_cast<char*>(longName.c_str()), &spec, 0), bdNamErr);
  EXPECT_EQ(NativePathNameToFSSpec(nullptr, &spec, 0), paramErr);

  const std::string file = qtfixtures::Scratch("short buffer.txt");
  std::ofstream(file) << "x";
  ASSERT_EQ(NativePathNameToFSSpec(const_cast<char*>(file.c_str()), &spec, 0), noErr);
  char path[8];
  std::memset(path, '#', sizeof path);
  // The call is told 4 while the array has 8, so a write past the stated size still lands inside
  // the array, where the next check sees it.
  EXPECT_EQ(FSSpecToNativePathName(&spec, path, 4, 0), bdNamErr);
  EXPECT_EQ(std::string(path, sizeof path), std::string(8, '#')) << "nothing written past what it was given";

  FSSpec forged = spec;
  forged.parID = 99;
  OSErr error = noErr;
  PathOf(forged, &error);
  EXPECT_EQ(error, dirNFErr);
  forged = spec;
  // A name of ".." would lead out of the folder the record points at, so it must be refused and
  // not joined to the path.
  forged.name[0] = 2;
  std::memcpy(forged.name + 1, "..", 2);
  PathOf(forged, &error);
  EXPECT_EQ(error, bdNamErr);
}

TEST_F(FilesTest, FileTypesFromExtensionOrContent) {
  struct Case {
    const char* name;
    // A std::string and not a C string, because the "atoms" content starts with zero bytes and
    // needs its explicit length of 8.
    std::string content;
    const char* type;
  };
  const Case cases[] = {
      {"a.mov", "", "MooV"},   {"a.MOV", "", "MooV"},   {"a.wav", "", "WAVE"},
      {"a.mp3", "", "MP3 "},   {"a.png", "", "PNGf"},   {"a.jpeg", "", "JPEG"},
      {"atoms", std::string("\0\0\0\x08wide", 8), "MooV"},
      {"text", "just some text", "????"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = qtfixtures::Scratch(c.name);
    std::ofstream(path, std::ios::binary) << c.content;
    FSSpec spec = SpecOf(path);
    FInfo info{};
    ASSERT_EQ(FSpGetFInfo(&spec, &info), noErr);
    EXPECT_EQ(TextOf(info.fdType), c.type);
  }
  FSSpec missing = SpecOf(qtfixtures::Scratch("missing.mov"));
  FInfo info{};
  EXPECT_EQ(FSpGetFInfo(&missing, &info), fnfErr);
}

TEST_F(FilesTest, OpenFilesByReferenceNumber) {
  const std::string path = qtfixtures::Scratch("opened.txt");
  std::ofstream(path) << "x";
  FSSpec spec = SpecOf(path);
  short data = 0, movie = 0;
  ASSERT_EQ(FSpOpenDF(&spec, fsCurPerm, &data), noErr);
  ASSERT_EQ(OpenMovieFile(&spec, &movie, fsRdPerm), noErr);
  EXPECT_NE(data, movie);
  EXPECT_EQ(qttest::openFiles(), 2u);
  // Closing with the wrong call must leave the file open, or the FSClose that follows would fail.
  // After that the number is dead, and a second FSClose gets -51 too.
  EXPECT_EQ(CloseMovieFile(data), -51) << "a data fork is closed with FSClose";
  EXPECT_EQ(FSClose(data), noErr);
  EXPECT_EQ(FSClose(data), -51);
  EXPECT_EQ(CloseMovieFile(movie), noErr);

  FSSpec missing = SpecOf(qtfixtures::Scratch("never.mov"));
  EXPECT_EQ(OpenMovieFile(&missing, &movie, fsRdPerm), fnfErr);
  // The variable still held the number of the file closed above, so 0 shows that the failed open
  // cleared it.
  EXPECT_EQ(movie, 0);
}

TEST_F(FilesTest, AliasesLeadBack) {
  const std::string path = qtfixtures::Scratch("aliased.txt");
  std::ofstream(path) << "x";
  FSSpec spec = SpecOf(path);
  AliasHandle alias = nullptr;
  ASSERT_EQ(NewAliasMinimal(&spec, &alias), noErr);
  FSSpec target{};
  // Starts at 1 so that the 0 expected below can only come from the call.
  Boolean changed = 1;
  EXPECT_EQ(ResolveAlias(nullptr, alias, &target, &changed), noErr);
  EXPECT_EQ(PathOf(target), path);
  EXPECT_EQ(changed, 0);
  DisposeHandle(alias);
  Handle notAnAlias = HandleOf("garbage bytes");
  EXPECT_EQ(ResolveAlias(nullptr, notAnAlias, &target, nullptr), paramErr);
  DisposeHandle(notAnAlias);
}

}  // namespace
