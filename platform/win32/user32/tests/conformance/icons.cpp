// Icons made of a mask and an image: DrawIconEx draws the mask, the image or both as its
// flags say (neither: nothing), scaled and mirrored for negative sizes, at the device
// context's viewport origin; an image with alpha values is blended and its mask unused;
// DrawIcon draws at the system icon size; no icon is no drawing.
#include <windows.h>

#include <vector>

#include "conformance.h"
#include "drawing_surface.h"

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

// Flags that stand for drawing with DrawIcon instead of DrawIconEx.
constexpr UINT kDrawIcon = ~0u;

// Where the icon is drawn, and the row of the pixels looked at afterwards.
struct Placement {
  int x, y, width, height;
  int row;
};

// Draws the icon as placed into a 64 x 64 background, logical (0, 0) at `origin`, and
// answers the pixels of the placement's row at each of the columns.
std::vector<DWORD> drawnAt(HICON icon, Placement at, UINT flags, const std::vector<int>& columns,
                           POINT origin = {0, 0}) {
  DrawingSurface surface(64, 64);
  if (!surface.ready()) return {};
  surface.fill(kBackground);
  SetViewportOrgEx(surface.dc(), origin.x, origin.y, nullptr);
  HDC dc = surface.dc();
  const BOOL ok = flags == kDrawIcon ? DrawIcon(dc, at.x, at.y, icon)
                                     : DrawIconEx(dc, at.x, at.y, icon, at.width, at.height, 0, nullptr, flags);
  EXPECT_TRUE(ok) << "flags " << flags << ", error " << GetLastError();
  std::vector<DWORD> seen;
  for (int x : columns) seen.push_back(surface.word(x, at.row));
  return seen;
}

// The pixels at (x, 0) after drawing the icon at (0, 0), size x size.
std::vector<DWORD> drawn(HICON icon, int size, UINT flags, const std::vector<int>& columns, POINT origin = {0, 0}) {
  return drawnAt(icon, {0, 0, size, size, 0}, flags, columns, origin);
}

TEST(Icons, DrawIconExDrawsWhatItsFlagsSay) {
  HICON icon = halfIcon(0x00FF0000);
  ASSERT_NE(icon, nullptr) << "error " << GetLastError();
  const std::vector<int> columns{0, 15, 16};
  EXPECT_EQ(drawn(icon, 0, DI_MASK, columns), (std::vector<DWORD>{0, 0x00FFFFFF, kBackground}));
  EXPECT_EQ(drawn(icon, 0, DI_IMAGE, columns), (std::vector<DWORD>{0x00FF0000, 0x00FF0000, kBackground}));
  EXPECT_EQ(drawn(icon, 0, DI_NORMAL, columns),
            (std::vector<DWORD>{0x00FF0000, kBackground ^ 0x00FF0000, kBackground}));
  EXPECT_EQ(
      drawn(icon, 48, DI_NORMAL, {0, 23, 24, 47, 48}),
      (std::vector<DWORD>{0x00FF0000, 0x00FF0000, kBackground ^ 0x00FF0000, kBackground ^ 0x00FF0000, kBackground}));
  EXPECT_EQ(drawn(icon, 0, kDrawIcon, {15, 16, 31, 32}),
            (std::vector<DWORD>{0x00FF0000, kBackground ^ 0x00FF0000, kBackground ^ 0x00FF0000, kBackground}))
      << "DrawIcon: 32 x 32";
  EXPECT_EQ(drawn(icon, 0, DI_MASK, {19, 20, 35, 36}, {20, 0}),
            (std::vector<DWORD>{kBackground, 0, 0x00FFFFFF, kBackground}))
      << "at the viewport origin";
  EXPECT_TRUE(DestroyIcon(icon));
  EXPECT_FALSE(DestroyIcon(icon));
}

TEST(Icons, DrawIconExWithoutMaskOrImageDrawsNothingAndOtherFlagsChangeNothing) {
  HICON icon = halfIcon(0x00FF0000);
  ASSERT_NE(icon, nullptr) << "error " << GetLastError();
  const std::vector<int> columns{0, 15, 16};
  EXPECT_EQ(drawn(icon, 0, 0, columns), (std::vector<DWORD>(3, kBackground)));
  EXPECT_EQ(drawn(icon, 0, DI_COMPAT, columns), (std::vector<DWORD>(3, kBackground)));
  const std::vector<DWORD> normal{0x00FF0000, kBackground ^ 0x00FF0000, kBackground};
  for (UINT other : {UINT{DI_NOMIRROR}, UINT{0x20}, UINT{0x100}}) {
    EXPECT_EQ(drawn(icon, 0, DI_NORMAL | other, columns), normal) << "flag " << other;
  }
  EXPECT_TRUE(DestroyIcon(icon));
}

// A negative width or height mirrors the icon, which then covers x + width + 1 to x, as a
// bitmap stretched to a negative extent does.
TEST(Icons, NegativeSizesMirrorTheIcon) {
  HICON icon = halfIcon(0x00FF0000);
  ASSERT_NE(icon, nullptr) << "error " << GetLastError();
  constexpr DWORD kRed = 0x00FF0000, kInverted = kBackground ^ 0x00FF0000;
  const std::vector<int> columns{16, 17, 24, 25, 32, 33};
  EXPECT_EQ(drawnAt(icon, {32, 8, -16, 16, 8}, DI_NORMAL, columns),
            (std::vector<DWORD>{kBackground, kInverted, kInverted, kRed, kRed, kBackground}));
  EXPECT_EQ(drawnAt(icon, {32, 8, -16, 16, 8}, DI_MASK, columns),
            (std::vector<DWORD>{kBackground, 0x00FFFFFF, 0x00FFFFFF, 0, 0, kBackground}));
  EXPECT_EQ(drawnAt(icon, {32, 8, -32, 16, 8}, DI_NORMAL, {0, 1, 16, 17, 32, 33}),
            (std::vector<DWORD>{kBackground, kInverted, kInverted, kRed, kRed, kBackground}))
      << "scaled as well";
  const std::vector<int> across{31, 32, 39, 40, 47, 48};
  const std::vector<DWORD> unmirrored{kBackground, kRed, kRed, kInverted, kInverted, kBackground};
  EXPECT_EQ(drawnAt(icon, {32, 8, 16, -16, 8}, DI_NORMAL, across), unmirrored) << "row 8: the last one covered";
  EXPECT_EQ(drawnAt(icon, {32, 8, 16, -16, 0}, DI_NORMAL, across), unmirrored) << "row 0";
  EXPECT_EQ(drawnAt(icon, {32, 8, 16, -16, 9}, DI_NORMAL, across), (std::vector<DWORD>(6, kBackground)));
  EXPECT_TRUE(DestroyIcon(icon));
}

TEST(Icons, NoIconOrADestroyedOneIsNotDrawn) {
  DrawingSurface surface(16, 16);
  ASSERT_TRUE(surface.ready());
  EXPECT_FALSE(DrawIconEx(surface.dc(), 0, 0, nullptr, 0, 0, 0, nullptr, DI_NORMAL));
  EXPECT_FALSE(DrawIconEx(surface.dc(), 0, 0, nullptr, 0, 0, 0, nullptr, 0)) << "whatever the flags";
  HICON icon = halfIcon(0x00FF0000);
  ASSERT_TRUE(DestroyIcon(icon));
  EXPECT_FALSE(DrawIconEx(surface.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
  EXPECT_FALSE(DrawIcon(surface.dc(), 0, 0, icon));
  EXPECT_EQ(surface.pixel(0, 0), 0xFFFFFFu);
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
