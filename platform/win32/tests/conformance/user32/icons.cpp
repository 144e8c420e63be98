// Icons made of a mask and an image: DrawIconEx draws the mask, the image or both as its
// flags say, scaled, at the device context's viewport origin; an image with alpha values
// is blended and its mask unused; DrawIcon draws at the system icon size.
#include <windows.h>

#include <vector>

#include "../conformance.h"

namespace {

constexpr DWORD kBackground = 0x00404040;

// A 16 x 16 icon of one colour, its mask showing the background on the right half.
HICON halfIcon(DWORD colour) {
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 16, -16, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP image = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  for (int i = 0; i < 256; ++i) static_cast<DWORD*>(bits)[i] = colour;
  BYTE rows[16 * 2] = {};
  for (int y = 0; y < 16; ++y) rows[y * 2 + 1] = 0xFF;
  HBITMAP mask = CreateBitmap(16, 16, 1, 1, rows);
  ICONINFO parts{TRUE, 0, 0, mask, image};
  HICON icon = CreateIconIndirect(&parts);
  DeleteObject(mask);
  DeleteObject(image);
  return icon;
}

// Draws the icon into a 64 x 64 background, logical (0, 0) at `origin`, and answers the
// pixels at (x, 0) for each x.
std::vector<DWORD> drawn(HICON icon, int size, UINT flags, std::vector<int> columns, POINT origin = {0, 0}) {
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 64, -64, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP target = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  auto* pixels = static_cast<DWORD*>(bits);
  for (int i = 0; i < 64 * 64; ++i) pixels[i] = kBackground;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ stock = SelectObject(dc, target);
  SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
  const BOOL ok = flags == 0 ? DrawIcon(dc, 0, 0, icon) : DrawIconEx(dc, 0, 0, icon, size, size, 0, nullptr, flags);
  EXPECT_TRUE(ok) << "error " << GetLastError();
  GdiFlush();
  std::vector<DWORD> seen;
  for (int x : columns) seen.push_back(pixels[x]);
  SelectObject(dc, stock);
  DeleteDC(dc);
  DeleteObject(target);
  return seen;
}

TEST(Icons, DrawIconExDrawsWhatItsFlagsSay) {
  HICON icon = halfIcon(0x00FF0000);
  ASSERT_NE(icon, nullptr) << "error " << GetLastError();
  const std::vector<int> columns{0, 15, 16};
  EXPECT_EQ(drawn(icon, 0, DI_MASK, columns), (std::vector<DWORD>{0, 0x00FFFFFF, kBackground}));
  EXPECT_EQ(drawn(icon, 0, DI_IMAGE, columns), (std::vector<DWORD>{0x00FF0000, 0x00FF0000, kBackground}));
  EXPECT_EQ(drawn(icon, 0, DI_NORMAL, columns), (std::vector<DWORD>{0x00FF0000, kBackground ^ 0x00FF0000, kBackground}));
  EXPECT_EQ(drawn(icon, 48, DI_NORMAL, {0, 23, 24, 47, 48}),
            (std::vector<DWORD>{0x00FF0000, 0x00FF0000, kBackground ^ 0x00FF0000, kBackground ^ 0x00FF0000, kBackground}));
  EXPECT_EQ(drawn(icon, 0, 0, {15, 16, 31, 32}),
            (std::vector<DWORD>{0x00FF0000, kBackground ^ 0x00FF0000, kBackground ^ 0x00FF0000, kBackground}))
      << "DrawIcon: 32 x 32";
  EXPECT_EQ(drawn(icon, 0, DI_MASK, {19, 20, 35, 36}, {20, 0}), (std::vector<DWORD>{kBackground, 0, 0x00FFFFFF, kBackground}))
      << "at the viewport origin";
  EXPECT_TRUE(DestroyIcon(icon));
  EXPECT_FALSE(DestroyIcon(icon));
}

TEST(Icons, AnImageWithAlphaIsBlendedWithoutItsMask) {
  HICON icon = halfIcon(0x80FF0000);
  ASSERT_NE(icon, nullptr) << "error " << GetLastError();
  const DWORD blended = 0x80A02020;  // half red over the grey, alpha kept
  EXPECT_EQ(drawn(icon, 0, DI_NORMAL, {0, 15}), (std::vector<DWORD>{blended, blended}));
  EXPECT_EQ(drawn(icon, 0, DI_IMAGE, {0, 15}), (std::vector<DWORD>{blended, blended}));
  EXPECT_EQ(drawn(icon, 0, DI_MASK, {0, 15}), (std::vector<DWORD>{0, 0x00FFFFFF}));
  EXPECT_TRUE(DestroyIcon(icon));
}

TEST(Icons, GetIconInfoHandsOutCopiesOfItsBitmaps) {
  HICON icon = halfIcon(0x00FF0000);
  ICONINFO parts{};
  ASSERT_TRUE(GetIconInfo(icon, &parts)) << "error " << GetLastError();
  BITMAP image{}, mask{};
  EXPECT_EQ(GetObjectA(parts.hbmColor, sizeof image, &image), static_cast<int>(sizeof image));
  EXPECT_EQ(GetObjectA(parts.hbmMask, sizeof mask, &mask), static_cast<int>(sizeof mask));
  EXPECT_EQ(image.bmWidth, 16);
  EXPECT_EQ(mask.bmHeight, 16);
  EXPECT_EQ(mask.bmBitsPixel, 1);
  EXPECT_TRUE(parts.fIcon);
  DeleteObject(parts.hbmColor);
  DeleteObject(parts.hbmMask);
  DestroyIcon(icon);
}

}  // namespace
