#include "movie_frames.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>

#include <fixtures.h>

namespace movieframes {

namespace {

const std::string kPictures = "-f lavfi -i testsrc=size=64x48:rate=10:duration=1 ";

}  // namespace

const std::vector<VideoFixture>& VideoFixtures() {
  static const std::vector<VideoFixture> fixtures = {
      {"h264 reordered.mov", "-c:v libx264 -pix_fmt yuv420p -g 5 -bf 2 -x264-params b-adapt=0:scenecut=0"},
      {"h264 intra.mp4", "-c:v libx264 -pix_fmt yuv444p -g 1"},
      {"mpeg4 reordered.mov", "-c:v mpeg4 -g 5 -bf 2 -q:v 4"},
      {"mjpeg.mov", "-c:v mjpeg -pix_fmt yuvj420p"},
      {"qtrle.mov", "-c:v qtrle -g 4"},
      {"qtrle 16 bits.mov", "-c:v qtrle -pix_fmt rgb555be"},
      {"raw.mov", "-c:v rawvideo -pix_fmt rgb24"},
      {"png.mov", "-c:v png"},
      {"cinepak.mov", "-c:v cinepak"},
      {"prores.mov", "-c:v prores_ks -profile:v 2"},
  };
  return fixtures;
}

std::string PathOf(const VideoFixture& fixture) {
  return qtfixtures::MadeByFfmpeg(fixture.name, kPictures + fixture.codec);
}

std::string PathOf(const std::string& name) {
  const auto found = std::find_if(VideoFixtures().begin(), VideoFixtures().end(),
                                  [&](const VideoFixture& fixture) { return name == fixture.name; });
  return found != VideoFixtures().end() ? PathOf(*found) : std::string();
}

void MakeAll() {
  std::vector<std::pair<std::string, std::string>> files;
  for (const VideoFixture& fixture : VideoFixtures()) files.emplace_back(fixture.name, kPictures + fixture.codec);
  qtfixtures::MakeByFfmpeg(files);
}

// Decoded once per test process.
std::vector<std::string> FramesOf(const std::string& path, int width, int height, const std::string& filter,
                                  const std::string& format, int bytesPerPixel) {
  static std::map<std::string, std::vector<std::string>> decoded;
  const std::string arguments =
      "-i '" + path + "' -map 0:v:0 -fps_mode passthrough " + filter + " -f rawvideo -pix_fmt " + format + " -";
  const auto known = decoded.find(arguments);
  if (known != decoded.end()) return known->second;
  const std::string raw = qtfixtures::FfmpegOutput(arguments);
  const size_t frameBytes = size_t(bytesPerPixel) * width * height;
  std::vector<std::string> frames;
  for (size_t at = 0; at + frameBytes <= raw.size(); at += frameBytes) frames.push_back(raw.substr(at, frameBytes));
  return decoded[arguments] = frames;
}

Pixels PixelsOf(PicHandle picture) {
  Pixels pixels;
  HANDLE bitmap = GetDIBFromPICT(picture);
  if (bitmap == nullptr) return pixels;
  const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(bitmap));
  pixels.width = header->biWidth;
  pixels.height = header->biHeight;
  const auto* rows = reinterpret_cast<const char*>(header + 1);
  for (int y = pixels.height - 1; y >= 0; --y) {
    pixels.bytes.append(rows + size_t{4} * pixels.width * y, 4 * pixels.width);
  }
  GlobalUnlock(bitmap);
  GlobalFree(bitmap);
  return pixels;
}

Pixels PictureAt(Movie movie, TimeValue time) {
  PicHandle picture = GetMoviePict(movie, time);
  if (picture == nullptr) return {};
  Pixels pixels = PixelsOf(picture);
  KillPicture(picture);
  return pixels;
}

std::string Difference(const std::string& ours, const std::string& theirs) {
  if (ours.size() != theirs.size()) return std::to_string(ours.size()) + " bytes, not " + std::to_string(theirs.size());
  size_t differing = 0;
  int most = 0;
  for (size_t i = 0; i < ours.size(); ++i) {
    const int by = std::abs(static_cast<unsigned char>(ours[i]) - static_cast<unsigned char>(theirs[i]));
    differing += by != 0 ? 1 : 0;
    most = std::max(most, by);
  }
  return differing == 0 ? "equal" : std::to_string(differing) + " bytes differ, by up to " + std::to_string(most);
}

TimeValue TimeOfFrame(Movie movie, int frame) { return GetMovieTimeScale(movie) * frame / kFrames; }

std::string WithMovieHeaderField(const std::string& path, size_t field, uint32_t value, const std::string& name) {
  std::string bytes = qtfixtures::ReadFile(path);
  const size_t mvhd = bytes.find("mvhd") - 4;
  for (int i = 0; i < 4; ++i) bytes[mvhd + field + i] = static_cast<char>(value >> (24 - 8 * i));
  const std::string changed = qtfixtures::Scratch(name);
  std::ofstream(changed, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return changed;
}

}  // namespace movieframes
