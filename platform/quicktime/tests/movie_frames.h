// Video fixtures and their frames for the suites of pictures and drawing: movies of a
// second of 64 × 48 test pictures at 10 a second made by ffmpeg, the frames ffmpeg
// decodes from them, and the pixels of pictures.
#pragma once

#include <qt/QuickTime.h>

#include <string>
#include <vector>

namespace movieframes {

constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr int kFrames = 10;

struct VideoFixture {
  const char* name;  // its extension the container
  std::string codec;  // ffmpeg's arguments of its video codec
};

// Codecs with reordered frames (H.264 and MPEG-4 with B-frames: composition offsets and
// an edit list), intra-only ones, ones that code changes from the frame before, raw ones.
const std::vector<VideoFixture>& VideoFixtures();
// The fixture's file, made the first time it is asked for; every one at once.
std::string PathOf(const VideoFixture& fixture);
std::string PathOf(const std::string& name);
void MakeAll();

// Every frame ffmpeg decodes from the file's first video stream, in display order, after
// the filter if one is given, converted by ffmpeg's own conversion to the pixel format
// (ffmpeg's name) of `bytesPerPixel` bytes.
std::vector<std::string> FramesOf(const std::string& path, int width = kWidth, int height = kHeight,
                                  const std::string& filter = "", const std::string& format = "bgra",
                                  int bytesPerPixel = 4);

// A picture's pixels, top row first, 4 bytes each (blue, green, red, alpha), through the
// bitmap a plug-in makes of it.
struct Pixels {
  int width = 0;
  int height = 0;
  std::string bytes;
};
Pixels PixelsOf(PicHandle picture);
// The movie's picture at the time, disposed of once read; empty when there is none.
Pixels PictureAt(Movie movie, TimeValue time);

// How two sets of pixels differ: "equal", or the bytes that do and the most any does by.
std::string Difference(const std::string& ours, const std::string& theirs);

// The movie time frame `frame` shows from.
TimeValue TimeOfFrame(Movie movie, int frame);

// A copy of the movie file with a 32-bit field of its movie header changed.
constexpr size_t kPosterTime = 88;   // from the header's start
constexpr size_t kCurrentTime = 100;
std::string WithMovieHeaderField(const std::string& path, size_t field, uint32_t value, const std::string& name);

}  // namespace movieframes
