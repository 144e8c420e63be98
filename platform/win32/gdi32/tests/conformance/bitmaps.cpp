// Bitmaps and memory device contexts: what GetObjectA says of a DIB section and of a device
// bitmap, and a bitmap selected into one device context at a time.
#include <windows.h>

#include <climits>

#include "conformance.h"

namespace {

HBITMAP dibSection(LONG width, LONG height, WORD bits, void** pixels) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = bits;
  info.bmiHeader.biCompression = BI_RGB;
  return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, pixels, nullptr, 0);
}

TEST(Bitmaps, ADibSectionDescribesItselfAndStartsBlack) {
  void* pixels = nullptr;
  HBITMAP bitmap = dibSection(5, -3, 32, &pixels);
  ASSERT_NE(bitmap, nullptr) << "error " << GetLastError();
  ASSERT_NE(pixels, nullptr);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(static_cast<DWORD*>(pixels)[i], 0u);
  DIBSECTION section{};
  EXPECT_EQ(GetObjectA(bitmap, 0, nullptr), static_cast<int>(sizeof(BITMAP)));
  EXPECT_EQ(GetObjectA(bitmap, sizeof(BITMAP), &section.dsBm), static_cast<int>(sizeof(BITMAP)));
  ASSERT_EQ(GetObjectA(bitmap, sizeof section, &section), static_cast<int>(sizeof section));
  EXPECT_EQ(section.dsBm.bmWidth, 5);
  EXPECT_EQ(section.dsBm.bmHeight, 3);
  EXPECT_EQ(section.dsBm.bmWidthBytes, 20);
  EXPECT_EQ(section.dsBm.bmBitsPixel, 32);
  EXPECT_EQ(section.dsBm.bmBits, pixels);
  EXPECT_EQ(section.dsBmih.biHeight, 3) << "the height without its row order";
  EXPECT_EQ(section.dsBmih.biSizeImage, 60u);
  EXPECT_TRUE(DeleteObject(bitmap));
}

TEST(Bitmaps, NoDibSectionOfAShapeNoBitmapHas) {
  const struct {
    LONG width, height;
  } shapes[] = {{0, 4}, {-1, 4}, {4, 0}, {4, LONG_MIN}, {LONG_MAX, 1}};
  for (const auto& shape : shapes) {
    void* pixels = &pixels;
    HBITMAP bitmap = dibSection(shape.width, shape.height, 32, &pixels);
    EXPECT_EQ(bitmap, nullptr) << shape.width << " x " << shape.height;
    EXPECT_EQ(pixels, nullptr) << shape.width << " x " << shape.height;
    if (bitmap != nullptr) DeleteObject(bitmap);
  }
}

TEST(Bitmaps, ADeviceBitmapHasWordRowsAndNoPixelsToRead) {
  HBITMAP bitmap = CreateBitmap(5, 3, 1, 1, nullptr);
  ASSERT_NE(bitmap, nullptr) << "error " << GetLastError();
  DIBSECTION section{};
  EXPECT_EQ(GetObjectA(bitmap, sizeof section, &section), static_cast<int>(sizeof(BITMAP)));
  EXPECT_EQ(section.dsBm.bmWidthBytes, 2);
  EXPECT_EQ(section.dsBm.bmBitsPixel, 1);
  EXPECT_EQ(section.dsBm.bmBits, nullptr);
  EXPECT_TRUE(DeleteObject(bitmap));
}

TEST(Bitmaps, ABitmapIsSelectedIntoOneDeviceContextAtATime) {
  void* pixels = nullptr;
  HBITMAP bitmap = dibSection(4, 4, 32, &pixels);
  HDC first = CreateCompatibleDC(nullptr), second = CreateCompatibleDC(nullptr);
  ASSERT_TRUE(first != nullptr && second != nullptr) << "error " << GetLastError();
  HGDIOBJ stock = SelectObject(first, bitmap);
  EXPECT_NE(stock, nullptr) << "a new device context has a bitmap of its own";
  EXPECT_EQ(SelectObject(second, bitmap), nullptr);
  EXPECT_EQ(SelectObject(first, stock), bitmap);
  EXPECT_NE(SelectObject(second, bitmap), nullptr) << "once deselected it can go elsewhere";
  EXPECT_TRUE(DeleteDC(first));
  EXPECT_FALSE(DeleteDC(first));
  EXPECT_TRUE(DeleteDC(second));
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_FALSE(DeleteObject(bitmap));
}

}  // namespace
