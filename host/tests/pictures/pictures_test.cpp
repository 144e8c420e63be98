// The host's pictures: white 32-bit DIBs of the size asked for, their description handed
// out and taken back, pictures made from DIBs of every depth, one Graphics per picture
// drawing into its pixels, pictures drawn into a device context, and .bmp files.
#include <win32_test_graphics.h>

#include <plugin_test.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using rbhost::ObjectRef;
using rbhost::Value;

// Colours are 0x00RRGGBB, the form picturePixel answers in and SetPixelThroughDescription stores.
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kBlue = 0x0000FF;

class PicturesTest : public rbhost::testing::PluginTest {
 protected:
  PicturesTest() : PluginTest("PicturesProbePlugin") {}
};

TEST_F(PicturesTest, NewPictureIsWhiteAndOfItsSize) {
  ObjectRef picture = host().newPicture(3, 2, 32);
  ASSERT_TRUE(picture);
  EXPECT_EQ(host().pictureWidth(picture), 3);
  EXPECT_EQ(host().pictureHeight(picture), 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) EXPECT_EQ(host().picturePixel(picture, x, y), kWhite) << x << "," << y;
  }
  // A living picture accounts for one GDI object, which goes with its last reference.
  EXPECT_EQ(win32test::liveGdiObjects(), 1u);
  picture.reset();
  EXPECT_EQ(win32test::liveGdiObjects(), 0u);
}

TEST_F(PicturesTest, NoPictureOfASizeOrDepthNoPictureHas) {
  // 16385 is one more than the longest side accepted below. 4096 x 4097 has sides well within that
  // limit, so it is refused for its 16781312 pixels. The last two cases have a good size and a
  // depth no picture has.
  const struct {
    int32_t width, height, depth;
  } cases[] = {{0, 10, 32}, {10, 0, 32}, {-1, 10, 32}, {16385, 1, 32}, {4096, 4097, 32}, {10, 10, 3}, {10, 10, 64}};
  for (const auto& c : cases) {
    EXPECT_FALSE(host().newPicture(c.width, c.height, c.depth)) << c.width << "x" << c.height << "x" << c.depth;
  }
  EXPECT_TRUE(host().newPicture(16384, 1, 8)) << "the longest side, any depth a picture has";
}

TEST_F(PicturesTest, WhatIsWrittenThroughTheDescriptionReachesThePicture) {
  ObjectRef picture = host().newPicture(4, 3, 32);
  Value kind =
      host().callGlobal("SetPixelThroughDescription", {Value(picture), Value(1), Value(2), Value(int32_t{kRed})});
  EXPECT_EQ(kind.integer(), 5) << "a Windows DIB";
  EXPECT_EQ(host().picturePixel(picture, 1, 2), kRed);
  EXPECT_EQ(host().picturePixel(picture, 2, 1), kWhite);
}

TEST_F(PicturesTest, APictureThatCannotBeLockedDescribesNothing) {
  ObjectRef picture = host().newPicture(2, 2, 32);
  win32test::failCall("GlobalAlloc", 1);
  Value kind =
      host().callGlobal("SetPixelThroughDescription", {Value(picture), Value(0), Value(0), Value(int32_t{kRed})});
  EXPECT_EQ(kind.integer(), 0);
  EXPECT_EQ(host().picturePixel(picture, 0, 0), kWhite);
}

TEST_F(PicturesTest, PicturesFromDibsOfEachDepthAndRowOrder) {
  for (int32_t bits : {8, 24, 32}) {
    for (bool topDown : {false, true}) {
      for (bool takeOver : {false, true}) {
        SCOPED_TRACE(std::to_string(bits) + " bits" + (topDown ? ", top-down" : "") + (takeOver ? ", taken over" : ""));
        // Without takeOver the plug-in frees the DIB itself, with it the host must; TearDown's
        // count of GlobalAlloc blocks covers both.
        Value made = host().callGlobal("PictureFromDib", {Value(bits), Value(topDown), Value(takeOver)});
        // This refers into made, so made has to stay in scope as long as picture is used.
        const ObjectRef& picture = made.object();
        ASSERT_TRUE(picture);
        EXPECT_EQ(host().pictureWidth(picture), 2);
        EXPECT_EQ(host().pictureHeight(picture), 2);
        // Only the top left pixel is red, so rows or columns in the wrong order, or red and blue
        // exchanged, would show in these three.
        EXPECT_EQ(host().picturePixel(picture, 0, 0), kRed);
        EXPECT_EQ(host().picturePixel(picture, 1, 0), kBlue);
        EXPECT_EQ(host().picturePixel(picture, 0, 1), kBlue);
      }
    }
  }
}

TEST_F(PicturesTest, AnUnreadableDibGivesNoPictureAndIsStillTakenOver) {
  // The plug-in builds a block with 12 bits a pixel and, having passed takeOver, does not free it
  // even when no picture results. TearDown would count the block if the host had kept it.
  Value made = host().callGlobal("PictureFromDib", {Value(int32_t{12}), Value(false), Value(true)});
  EXPECT_TRUE(made.isNil());
}

TEST_F(PicturesTest, OneGraphicsPerPictureDrawingIntoItsPixels) {
  ObjectRef picture = host().newPicture(5, 7, 32);
  // The plug-in compares 5 and 7 with the size of the bitmap selected in the device context;
  // different sides reveal an exchange of width and height.
  EXPECT_TRUE(host().callGlobal("GraphicsDrawsIntoPicture", {Value(picture), Value(5), Value(7)}).boolean());
  ObjectRef graphics = host().pictureGraphics(picture);
  EXPECT_EQ(host().pictureGraphics(picture), graphics) << "the same Graphics while it is alive";
  // From here on the Graphics alone keeps the picture alive.
  picture.reset();
  EXPECT_EQ(host().pictureWidth(host().graphicsPicture(graphics)), 5) << "the Graphics keeps its picture";
  // With the Graphics gone nothing holds the picture, so its bitmap and the device context must
  // both be freed.
  graphics.reset();
  EXPECT_EQ(win32test::liveGdiObjects(), 0u);
}

// A 2 x 2 picture, red at the top left, blue elsewhere, drawn into a white 6 x 4 one.
TEST_F(PicturesTest, APictureIsDrawnScaledIntoTheRectangle) {
  const struct {
    int32_t left, top, right, bottom;
  } rectangles[] = {{1, 1, 3, 3}, {0, 0, 6, 4}, {4, 2, 8, 6}, {2, 1, 2, 3}};
  for (const auto& r : rectangles) {
    SCOPED_TRACE(::testing::Message() << r.left << ", " << r.top << " to " << r.right << ", " << r.bottom);
    ObjectRef target = host().newPicture(6, 4, 32);
    Value made = host().callGlobal("PictureFromDib", {Value(int32_t{32}), Value(false), Value(true)});
    host().callGlobal("DrawPictureInto", {Value(target), made, Value(r.left), Value(r.top), Value(r.right),
                                          Value(r.bottom)});
    const int32_t width = r.right - r.left, height = r.bottom - r.top;
    for (int32_t y = 0; y < 4; ++y) {
      for (int32_t x = 0; x < 6; ++x) {
        const bool inside = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
        const bool topLeft = inside && (x - r.left) * 2 < width && (y - r.top) * 2 < height;
        EXPECT_EQ(host().picturePixel(target, x, y), !inside ? kWhite : topLeft ? kRed : kBlue) << x << ", " << y;
      }
    }
  }
  host().callGlobal("DrawPictureInto", {Value(host().newPicture(2, 2, 32)), Value(), Value(0), Value(0), Value(2),
                                        Value(2)});
}

TEST_F(PicturesTest, BmpFileHoldsTheColoursBottomUp) {
  ObjectRef picture = host().newPicture(3, 2, 32);
  host().setPicturePixel(picture, 0, 0, kRed);
  const std::string path = ::testing::TempDir() + "picture.bmp";
  host().savePictureAsBmp(picture, path);
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The contents are already in memory, so the file is removed before an assertion can end the
  // test early.
  std::remove(path.c_str());
  const size_t stride = 12;  // 3 pixels of 3 bytes, a whole number of words
  // 54 bytes are the 14 of the file header and the 40 of the info header; with two rows of 12 that
  // makes 78.
  ASSERT_EQ(file.size(), 54 + 2 * stride);
  EXPECT_EQ(file[0], 'B');
  // The bit count lies 14 bytes into the info header, which itself starts at 14.
  EXPECT_EQ(file[28], 24) << "bits a pixel";
  // The top row is the second in the file: red, then white.
  const unsigned char* top = &file[54 + stride];
  // The file stores blue, green, red, so red reads 0, 0, 255.
  EXPECT_EQ(std::vector<unsigned char>(top, top + 6), (std::vector<unsigned char>{0, 0, 255, 255, 255, 255}));
}

}  // namespace
