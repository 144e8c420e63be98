// Image compression of a graphics world's pixels: ten frames compressed with 'raw ' and
// 'rle ' into a new video track, flattened, and decoded by ffmpeg into the same pixels.
#include <fixtures.h>

#include <cstring>
#include <string>
#include <vector>

#include "movie_frames.h"
#include "movie_saving.h"
#include "quicktime_test.h"

namespace {

using ImageCompressionTest = QuickTimeTest;

constexpr short kWidth = 12;
constexpr short kHeight = 8;

// Frame `index` of a pattern that changes from frame to frame: bars and a moving square.
void Paint(GWorldPtr world, int index) {
  PixMapHandle pixMap = GetGWorldPixMap(world);
  auto* base = reinterpret_cast<uint8_t*>(GetPixBaseAddr(pixMap));
  const long rowBytes = GetPixRowBytes(pixMap);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      uint8_t* pixel = base + y * rowBytes + x * 4;
      const bool square = x >= index && x < index + 3 && y >= 2 && y < 5;
      pixel[0] = 0xFF;
      pixel[1] = square ? 0xFF : static_cast<uint8_t>(x * 20);
      pixel[2] = square ? 0x00 : static_cast<uint8_t>(y * 30);
      pixel[3] = static_cast<uint8_t>(index * 25);
    }
  }
}

// The world's pixels as ffmpeg gives rgb24 frames.
std::string Rgb(GWorldPtr world) {
  PixMapHandle pixMap = GetGWorldPixMap(world);
  const auto* base = reinterpret_cast<const uint8_t*>(GetPixBaseAddr(pixMap));
  std::string rgb;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x)
      rgb.append(reinterpret_cast<const char*>(base + y * GetPixRowBytes(pixMap) + x * 4 + 1), 3);
  }
  return rgb;
}

TEST_F(ImageCompressionTest, FramesOfANewTrackDecodeAsTheyWere) {
  for (const char* codec : {"raw ", "rle "}) {
    SCOPED_TRACE(codec);
    const Rect bounds = {0, 0, kHeight, kWidth};
    GWorldPtr world = nullptr;
    ASSERT_EQ(NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0), noErr);
    PixMapHandle pixMap = GetGWorldPixMap(world);
    long largest = 0;
    ASSERT_EQ(GetMaxCompressionSize(pixMap, &bounds, 32, codecNormalQuality, Code(codec), nullptr, &largest), noErr);
    EXPECT_GE(largest, long{kWidth} * kHeight * 4);
    Handle data = NewHandle(largest);
    ImageDescriptionHandle description = reinterpret_cast<ImageDescriptionHandle>(NewHandle(4));

    Movie movie = NewMovie(newMovieActive);
    Track track = NewMovieTrack(movie, kWidth << 16, kHeight << 16, 0);
    Media media = NewTrackMedia(track, Code("vide"), 600, nullptr, 0);
    ASSERT_EQ(BeginMediaEdits(media), noErr);
    std::vector<std::string> painted;
    for (int i = 0; i < 10; ++i) {
      Paint(world, i);
      painted.push_back(Rgb(world));
      ASSERT_EQ(CompressImage(pixMap, &bounds, codecNormalQuality, Code(codec), description, *data), noErr);
      EXPECT_EQ((**description).cType, Code(codec));
      EXPECT_EQ((**description).width, kWidth);
      EXPECT_EQ((**description).depth, 32);
      EXPECT_LE((**description).dataSize, largest);
      ASSERT_EQ(AddMediaSample(media, data, 0, (**description).dataSize, 60,
                               reinterpret_cast<SampleDescriptionHandle>(description), 1, 0, nullptr),
                noErr);
    }
    ASSERT_EQ(EndMediaEdits(media), noErr);
    ASSERT_EQ(InsertMediaIntoTrack(track, 0, 0, GetMediaDuration(media), 0x10000), noErr);
    const std::string path = qtfixtures::Scratch(std::string("compressed ") + codec + ".mov");
    ASSERT_EQ(moviesaving::Flatten(movie, path), noErr);
    EXPECT_EQ(movieframes::FramesOf(path, kWidth, kHeight, "", "rgb24", 3), painted);

    DisposeMovie(movie);
    DisposeHandle(data);
    DisposeHandle(reinterpret_cast<Handle>(description));
    DisposeGWorld(world);
  }
}

TEST_F(ImageCompressionTest, WhatIsRefused) {
  const Rect bounds = {0, 0, kHeight, kWidth};
  GWorldPtr world = nullptr;
  ASSERT_EQ(NewGWorld(&world, 24, &bounds, nullptr, nullptr, 0), noErr);
  PixMapHandle pixMap = GetGWorldPixMap(world);
  long largest = 0;
  EXPECT_EQ(GetMaxCompressionSize(pixMap, &bounds, 24, 0, Code("zzzz"), nullptr, &largest), noCodecErr);
  const Rect beyond = {0, 0, kHeight + 1, kWidth};
  EXPECT_EQ(GetMaxCompressionSize(pixMap, &beyond, 24, 0, Code("raw "), nullptr, &largest), paramErr);
  Handle other = NewHandle(8);
  EXPECT_EQ(
      GetMaxCompressionSize(reinterpret_cast<PixMapHandle>(other), &bounds, 24, 0, Code("raw "), nullptr, &largest),
      paramErr);
  const Rect part = {2, 3, 6, 9};
  ASSERT_EQ(GetMaxCompressionSize(pixMap, &part, 24, 0, Code("raw "), nullptr, &largest), noErr);
  EXPECT_EQ(largest, 4 * 6 * 3) << "the rectangle's pixels alone";
  ImageDescriptionHandle description = reinterpret_cast<ImageDescriptionHandle>(NewHandle(4));
  Ptr data = NewPtr(largest);
  EXPECT_EQ(CompressImage(pixMap, &part, 0, Code("raw "), description, data), noErr);
  EXPECT_EQ((**description).dataSize, largest);
  EXPECT_EQ((**description).depth, 24);
  EXPECT_EQ(CompressImage(pixMap, &part, 0, Code("raw "), nullptr, data), paramErr);
  DisposePtr(data);
  DisposeHandle(other);
  DisposeHandle(reinterpret_cast<Handle>(description));
  DisposeGWorld(world);
}

}  // namespace
