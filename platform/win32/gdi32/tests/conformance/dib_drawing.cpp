// StretchDIBits: a DIB in the program's memory copied into a memory device context's
// bitmap at its own size, enlarged, from part of the source, and partly off the bitmap.
#include <windows.h>

#include <vector>

#include "conformance.h"
#include "drawing_surface.h"

namespace {

// A source DIB: the pixels given top row first, stored in the row order the height's sign
// asks for, at 24 or 32 bits.
struct SourceDib {
  BITMAPINFO info{};
  std::vector<BYTE> bits;

  SourceDib(LONG width, const std::vector<DWORD>& topDown, bool bottomUp, WORD bitCount) {
    const LONG height = static_cast<LONG>(topDown.size()) / width;
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = bottomUp ? height : -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = bitCount;
    info.bmiHeader.biCompression = BI_RGB;
    const LONG stride = (width * bitCount + 31) / 32 * 4;
    bits.assign(static_cast<size_t>(stride) * height, 0);
    for (LONG y = 0; y < height; ++y) {
      BYTE* row = bits.data() + static_cast<size_t>(bottomUp ? height - 1 - y : y) * stride;
      for (LONG x = 0; x < width; ++x) {
        const DWORD colour = topDown[y * width + x];
        BYTE* p = row + x * (bitCount / 8);
        p[0] = colour & 0xFF;
        p[1] = (colour >> 8) & 0xFF;
        p[2] = (colour >> 16) & 0xFF;
      }
    }
  }

  int draw(HDC dc, int x, int y, int width, int height, int xSrc, int ySrc, int srcWidth, int srcHeight) const {
    return StretchDIBits(dc, x, y, width, height, xSrc, ySrc, srcWidth, srcHeight, bits.data(), &info,
                         DIB_RGB_COLORS, SRCCOPY);
  }
};

constexpr DWORD kWhite = 0xFFFFFF;
// Three by two: red, green, blue over yellow, cyan, magenta.
const std::vector<DWORD> kSix = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF};

TEST(DibDrawing, ASourceOfEitherRowOrderAndDepthLandsAtItsOwnSize) {
  const struct {
    bool bottomUp;
    WORD bitCount;
  } sources[] = {{true, 32}, {false, 32}, {true, 24}, {false, 24}};
  for (const auto& shape : sources) {
    SCOPED_TRACE(testing::Message() << (shape.bottomUp ? "bottom-up " : "top-down ") << shape.bitCount << " bits");
    DrawingSurface surface(5, 4);
    ASSERT_TRUE(surface.ready());
    const SourceDib source(3, kSix, shape.bottomUp, shape.bitCount);
    EXPECT_EQ(source.draw(surface.dc(), 1, 1, 3, 2, 0, 0, 3, 2), 2);
    for (LONG y = 0; y < 4; ++y) {
      for (LONG x = 0; x < 5; ++x) {
        const bool inside = x >= 1 && x < 4 && y >= 1 && y < 3;
        EXPECT_EQ(surface.pixel(x, y), inside ? kSix[(y - 1) * 3 + (x - 1)] : kWhite) << x << ", " << y;
      }
    }
  }
}

TEST(DibDrawing, AnEnlargedSourceRepeatsEachPixel) {
  DrawingSurface surface(6, 4);
  ASSERT_TRUE(surface.ready());
  const SourceDib source(3, kSix, true, 32);
  EXPECT_NE(source.draw(surface.dc(), 0, 0, 6, 4, 0, 0, 3, 2), 0);
  for (LONG y = 0; y < 4; ++y) {
    for (LONG x = 0; x < 6; ++x) EXPECT_EQ(surface.pixel(x, y), kSix[(y / 2) * 3 + x / 2]) << x << ", " << y;
  }
}

// The source's y counts from the picture's bottom row, whichever way its rows are stored.
TEST(DibDrawing, PartOfASourceCountsItsRowsFromItsBottom) {
  for (bool bottomUp : {true, false}) {
    SCOPED_TRACE(bottomUp ? "bottom-up" : "top-down");
    DrawingSurface surface(2, 1);
    ASSERT_TRUE(surface.ready());
    const SourceDib source(3, kSix, bottomUp, 32);
    EXPECT_NE(source.draw(surface.dc(), 0, 0, 2, 1, 1, 0, 2, 1), 0);
    EXPECT_EQ(surface.pixel(0, 0), kSix[4]);
    EXPECT_EQ(surface.pixel(1, 0), kSix[5]);
  }
}

TEST(DibDrawing, WhatFallsOffTheBitmapIsLeftOut) {
  DrawingSurface surface(2, 2);
  ASSERT_TRUE(surface.ready());
  const SourceDib source(3, kSix, true, 32);
  EXPECT_NE(source.draw(surface.dc(), -1, 1, 3, 2, 0, 0, 3, 2), 0);
  EXPECT_EQ(surface.pixel(0, 0), kWhite);
  EXPECT_EQ(surface.pixel(1, 0), kWhite);
  EXPECT_EQ(surface.pixel(0, 1), kSix[1]);
  EXPECT_EQ(surface.pixel(1, 1), kSix[2]);
}

TEST(DibDrawing, NoDeviceContextDrawsNothing) {
  const SourceDib source(3, kSix, true, 32);
  EXPECT_EQ(source.draw(nullptr, 0, 0, 3, 2, 0, 0, 3, 2), 0);
}

}  // namespace
