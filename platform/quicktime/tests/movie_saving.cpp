#include "movie_saving.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>

#include <fixtures.h>

#include "quicktime_test.h"

namespace moviesaving {

namespace fs = std::filesystem;

OSErr Flatten(Movie movie, const std::string& path, long flags, long fileFlags) {
  FSSpec spec = QuickTimeTest::SpecOf(path);
  FlattenMovie(movie, flags, &spec, Code("TVOD"), -1, fileFlags, nullptr, nullptr);
  return GetMoviesError();
}

OSErr SaveReference(Movie movie, const std::string& path, long fileFlags) {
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

namespace {

// 64-bit FNV-1a, so that what differs prints short.
std::string Checksum(const std::string& bytes) {
  uint64_t hash = 0xCBF29CE484222325u;
  for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3u;
  return std::to_string(bytes.size()) + " bytes, checksum " + std::to_string(hash);
}

}  // namespace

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

std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string EmptyFolder(const std::string& name) {
  const std::string folder = qtfixtures::Scratch(name);
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

std::string ThreeTrackFile() {
  const std::string path = qtfixtures::Scratch("three tracks.mov");
  if (!fs::exists(path)) {
    EXPECT_TRUE(qttest::writeMovieFile(QuickTimeTest::ThreeTrackSpec(), path));
  }
  return path;
}

}  // namespace moviesaving
