// A plug-in made for the host's picture tests: it reaches pictures through the entries
// as the icon and QuickTime plug-ins do.
#include <windows.h>

#include <rb/picture_description.h>
#include <rb/records.h>

#include <cstring>

namespace {

// Locks the picture's description, sets pixel (x, y) (the top left is (0, 0)) of its DIB
// to `color` (0x00RRGGBB) and unlocks it; answers the description's kind.
int32_t SetPixelThroughDescription(REALpicture picture, int32_t x, int32_t y, int32_t color) {
  REALpictureDescription description;
  lockPictureDescription(picture, &description);
  if (description.pictureType != kREALPictureWin32DIB) return description.pictureType;
  if (auto* bytes = static_cast<BYTE*>(GlobalLock(description.pictureData))) {
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(bytes);
    const int32_t row = header->biHeight - 1 - y;
    std::memcpy(bytes + header->biSize + (row * description.width + x) * 4, &color, 4);
    GlobalUnlock(description.pictureData);
  }
  unlockPictureDescription(picture);
  return description.pictureType;
}

// A 2 x 2 DIB of `bits` bits a pixel (8: with a two-colour table), top left red, the
// others blue, made into a picture; with `takeOver` the host frees the handle.
REALpicture PictureFromDib(int32_t bits, RBBoolean topDown, RBBoolean takeOver) {
  const DWORD colors = bits == 8 ? 2 : 0;
  const DWORD stride = (2 * bits + 31) / 32 * 4;
  HGLOBAL dib = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(BITMAPINFOHEADER) + colors * 4 + stride * 2);
  if (dib == nullptr) return nullptr;
  auto* bytes = static_cast<BYTE*>(GlobalLock(dib));
  auto* header = reinterpret_cast<BITMAPINFOHEADER*>(bytes);
  *header = BITMAPINFOHEADER{
      sizeof(BITMAPINFOHEADER), 2, topDown ? -2 : 2, 1, static_cast<WORD>(bits), BI_RGB, 0, 0, 0, colors, 0};
  BYTE* table = bytes + sizeof(BITMAPINFOHEADER);
  BYTE* rows = table + colors * 4;
  if (colors != 0) {
    const RGBQUAD blueAndRed[] = {{255, 0, 0, 0}, {0, 0, 255, 0}};
    std::memcpy(table, blueAndRed, sizeof blueAndRed);
  }
  for (int y = 0; y < 2; ++y) {
    BYTE* row = rows + (topDown ? y : 1 - y) * stride;
    for (int x = 0; x < 2; ++x) {
      const bool red = x == 0 && y == 0;
      if (bits == 8) {
        row[x] = red ? 1 : 0;
      } else {
        BYTE* p = row + x * (bits / 8);
        p[0] = red ? 0 : 255;
        p[2] = red ? 255 : 0;
      }
    }
  }
  GlobalUnlock(dib);
  REALpicture picture = REALBuildPictureFromDIB(dib, takeOver);
  if (!takeOver) GlobalFree(dib);
  return picture;
}

// Whether the picture's graphics has a device context with a 32-bit bitmap of the
// picture's size selected.
RBBoolean GraphicsDrawsIntoPicture(REALpicture picture, int32_t width, int32_t height) {
  REALgraphics graphics = pluginPictureGraphicsGetter(picture);
  if (graphics == nullptr) return false;
  HDC dc = static_cast<HDC>(REALGraphicsDC(graphics));
  HBITMAP bitmap = CreateBitmap(1, 1, 1, 32, nullptr);
  HGDIOBJ selected = SelectObject(dc, bitmap);
  DIBSECTION section{};
  const bool fits = GetObjectA(selected, sizeof section, &section) == sizeof section &&
                    section.dsBm.bmWidth == width && section.dsBm.bmHeight == height &&
                    section.dsBm.bmBitsPixel == 32;
  SelectObject(dc, selected);
  DeleteObject(bitmap);
  REALUnlockObject(graphics);
  return fits;
}

// Draws `p` through the graphics of `target` into the rectangle, as a plug-in that holds a
// device context would.
void DrawPictureInto(REALpicture target, REALpicture p, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  REALgraphics graphics = pluginPictureGraphicsGetter(target);
  if (graphics == nullptr) return;
  const REALrect bounds{static_cast<int16_t>(top), static_cast<int16_t>(left), static_cast<int16_t>(bottom),
                        static_cast<int16_t>(right)};
  drawPicturePrimitive(REALGraphicsDC(graphics), p, &bounds, 0);
  REALUnlockObject(graphics);
}

REALmethodDefinition gMethods[] = {
    Method(SetPixelThroughDescription,
           "SetPixelThroughDescription(p as picture, x as integer, y as integer, color as integer) as integer"),
    Method(PictureFromDib, "PictureFromDib(bits as integer, topDown as boolean, takeOver as boolean) as picture"),
    Method(GraphicsDrawsIntoPicture,
           "GraphicsDrawsIntoPicture(p as picture, width as integer, height as integer) as boolean"),
    Method(DrawPictureInto,
           "DrawPictureInto(target as picture, p as picture, left as integer, top as integer, right as integer, "
           "bottom as integer)"),
};

}  // namespace

void PluginEntry() { RegisterMethods(gMethods); }
