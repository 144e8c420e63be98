// The shell's icon of a folder item, drawn into a graphics or rendered into a new picture,
// and icons stored in the file itself.
#include <windows.h>
#include <shellapi.h>

#include "icons.h"

namespace {

constexpr UINT kFullDrawing = DI_NORMAL;

bool SensibleWidth(int32_t width) { return width > 0 && width <= kWidestIcon; }

// The shell's icon for the path: small at 16 pixels or less, large above; null when the
// shell has none. The caller destroys it.
HICON ShellIcon(const char* path, int32_t width) {
  SHFILEINFOA info{};
  const UINT size = width <= 16 ? SHGFI_SMALLICON : SHGFI_LARGEICON;
  if (SHGetFileInfoA(path, 0, &info, sizeof info, SHGFI_ICON | size) != 0) return info.hIcon;
  // Some shells leave an icon in the record even when they do not know the path.
  if (info.hIcon != nullptr) DestroyIcon(info.hIcon);
  return nullptr;
}

// Draws the shell's icon of the item at (x, y), width x width; false when nothing was drawn.
bool DrawShellIconInto(REALfolderItem item, HDC dc, int32_t x, int32_t y, int32_t width, UINT flags) {
  REALstring path = FolderItemPath(item);
  if (path == nullptr) return false;
  bool drawn = false;
  if (HICON icon = ShellIcon(StringChars(path), width)) {
    drawn = DrawIconEx(dc, x, y, icon, width, width, 0, nullptr, flags) != FALSE;
    DestroyIcon(icon);
  }
  REALUnlockString(path);
  return drawn;
}

REALpicture RenderIcon(REALfolderItem item, int32_t width, UINT flags) {
  if (!SensibleWidth(width)) return nullptr;
  REALpicture picture = newPicture(width, width, 32);
  if (picture == nullptr) return nullptr;
  REALgraphics graphics = pluginPictureGraphicsGetter(picture);
  if (graphics == nullptr) {
    REALUnlockObject(picture);
    return nullptr;
  }
  HDC dc = static_cast<HDC>(REALGraphicsDC(graphics));
  const bool drawn = dc != nullptr && DrawShellIconInto(item, dc, 0, 0, width, flags);
  REALUnlockObject(graphics);
  if (drawn) return picture;
  REALUnlockObject(picture);
  return nullptr;
}

HDC DeviceContextOf(REALgraphics g) { return g != nullptr ? static_cast<HDC>(REALGraphicsDC(g)) : nullptr; }

}  // namespace

REALpicture IconPicture(REALfolderItem item) { return RenderIcon(item, 32, kFullDrawing); }
REALpicture IconPictureOfWidth(REALfolderItem item, int32_t width) { return RenderIcon(item, width, kFullDrawing); }
REALpicture IconMaskPicture(REALfolderItem item, int32_t width) { return RenderIcon(item, width, DI_MASK); }
REALpicture IconImagePicture(REALfolderItem item, int32_t width) { return RenderIcon(item, width, DI_IMAGE); }

void DrawShellIcon(REALfolderItem item, REALgraphics g, int32_t x, int32_t y) {
  DrawWideShellIcon(item, g, x, y, 32);
}

void DrawWideShellIcon(REALfolderItem item, REALgraphics g, int32_t x, int32_t y, int32_t width) {
  HDC dc = DeviceContextOf(g);
  if (dc == nullptr || !SensibleWidth(width)) return;
  DrawShellIconInto(item, dc, x, y, width, kFullDrawing);
}

// Icon number `index` of those the file stores, at its natural size; `width` is not used.
void DrawStoredIcon(REALfolderItem item, REALgraphics g, int32_t x, int32_t y, int32_t, int32_t index) {
  HDC dc = DeviceContextOf(g);
  if (dc == nullptr) return;
  REALstring path = FolderItemPath(item);
  if (path == nullptr) return;
  // Index -1 asks how many icons the file holds, and 1 is the answer for a file that is
  // no program, library or icon file: neither answer is an icon to draw or destroy.
  HICON icon = index != -1 ? ExtractIconA(nullptr, StringChars(path), static_cast<UINT>(index)) : nullptr;
  if (reinterpret_cast<UINT_PTR>(icon) > 1) {
    DrawIcon(dc, x, y, icon);
    DestroyIcon(icon);
  }
  REALUnlockString(path);
}
