// Pictures as 32-bit DIB sections and their Graphics as memory device contexts over them
// (see pictures.h), the entries plug-ins reach them by, and the host's own access for
// tests and scripts: pixels and .bmp files.
#include "pictures.h"

#include <windows.h>

#include <rb/picture_description.h>

#include <cstring>
#include <fstream>
#include <vector>

#include "entry.h"

namespace rbhost {

namespace {

// The fields lie inside the object's header block, from `kBuiltInFieldsOffset` on, so a struct
// that outgrew the space would run past the header.
static_assert(sizeof(PictureFields) <= sizeof(ObjectHeader) - kBuiltInFieldsOffset, "picture fields fit the header");
static_assert(sizeof(GraphicsFields) <= sizeof(ObjectHeader) - kBuiltInFieldsOffset, "graphics fields fit the header");

// The largest picture: 16 Mi pixels (64 MiB), 16384 pixels a side at most.
constexpr int64_t kMostPicturePixels = int64_t{1} << 24;
// Both limits apply: 16384 x 1024 is exactly 16 Mi pixels and passes, 16384 x 1025 does not,
// although each side is allowed.
constexpr int32_t kLongestSide = 16384;
constexpr uint32_t kWhite = 0x00FFFFFF;
constexpr uint32_t kHeaderSize = sizeof(BITMAPINFOHEADER);

// A depth of 0 is accepted, while 15 is not and makes `NewPictureObject` answer nil.
bool PictureDepth(int32_t depth) {
  for (int32_t known : {0, 1, 2, 4, 8, 16, 24, 32}) {
    if (depth == known) return true;
  }
  return false;
}

// Null stands for a dead object, one of another kind and a picture without a bitmap alike, so
// callers need one test. `isLive` must come first, because `classOf` reads the object's header.
PictureFields* FieldsOfPicture(HostState& host, REALobject picture) {
  if (!host.isLive(picture) || host.classOf(picture).builtIn != BuiltIn::Picture) return nullptr;
  PictureFields* fields = host.builtInFields<PictureFields>(picture);
  return fields->bitmap != nullptr ? fields : nullptr;
}

GraphicsFields* FieldsOfGraphics(HostState& host, REALobject graphics) {
  if (!host.isLive(graphics) || host.classOf(graphics).builtIn != BuiltIn::Graphics) return nullptr;
  return host.builtInFields<GraphicsFields>(graphics);
}

// Starting with `size_t{4}` keeps the whole product out of 32-bit signed arithmetic.
size_t PixelBytes(const PictureFields& fields) { return size_t{4} * fields.width * fields.height; }

// Pixel (x, y), (0, 0) the top left, as 0x00RRGGBB.
uint32_t* PixelAt(const PictureFields& fields, int32_t x, int32_t y) {
  // Rows are stored bottom-up: in a picture 3 wide and 2 high, pixel (1, 0) is at index (2 - 1 -
  // 0) * 3 + 1 = 4. Nothing is checked here, so callers must pass coordinates inside the picture.
  return reinterpret_cast<uint32_t*>(fields.pixels) + static_cast<size_t>(fields.height - 1 - y) * fields.width + x;
}

// The positive height marks the rows as bottom-up. The size product fits an int only because
// pictures are held to 16 Mi pixels, which gives 64 MiB at most.
BITMAPINFOHEADER DibHeader(int32_t width, int32_t height) {
  BITMAPINFOHEADER header{};
  header.biSize = kHeaderSize;
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = 32;
  header.biCompression = BI_RGB;
  header.biSizeImage = static_cast<DWORD>(4 * width * height);
  return header;
}

// A packed DIB as GlobalLock shows it, read pixel by pixel.
class PackedDib {
 public:
  // False when the bytes are no uncompressed DIB this host reads.
  bool open(const uint8_t* bytes, size_t size) {
    if (size < kHeaderSize) return false;
    // Copied out, so the fields can be read whatever the alignment of `bytes`.
    std::memcpy(&header_, bytes, kHeaderSize);
    const int32_t bits = header_.biBitCount;
    // A header longer than 40 bytes is accepted, and the colour table is then looked for after its
    // full length. INT32_MIN is refused because the negation below would overflow.
    if (header_.biSize < kHeaderSize || header_.biSize > size || header_.biPlanes != 1 ||
        header_.biCompression != BI_RGB || header_.biWidth <= 0 || header_.biHeight == 0 ||
        header_.biHeight == INT32_MIN || header_.biWidth > kLongestSide) {
      return false;
    }
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
    height_ = header_.biHeight > 0 ? header_.biHeight : -header_.biHeight;
    if (height_ > kLongestSide) return false;
    // A `biClrUsed` of 0 means the full table, so 4 bits give 16 colours and 8 bits give 256.
    // Above 8 bits no table is counted.
    const uint64_t colors = bits <= 8 ? (header_.biClrUsed != 0 ? header_.biClrUsed : 1u << bits) : 0;
    if (colors > 256) return false;
    // Rows are padded to whole 4-byte units: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3
    // units, so 12 bytes for 9 bytes of colour.
    stride_ = (static_cast<uint64_t>(header_.biWidth) * bits + 31) / 32 * 4;
    const uint64_t tableEnd = header_.biSize + colors * 4;
    // This one check covers the header, the table and the rows, and `pixel` relies on it for
    // coordinates inside the picture. The side limits keep the 64-bit product far from overflow.
    if (tableEnd + stride_ * height_ > size) return false;
    colors_ = bytes + header_.biSize;
    colorCount_ = static_cast<uint32_t>(colors);
    rows_ = bytes + tableEnd;
    return true;
  }

  int32_t width() const { return header_.biWidth; }
  int32_t height() const { return height_; }

  // Pixel (x, y), (0, 0) the top left, as 0x00RRGGBB.
  uint32_t pixel(int32_t x, int32_t y) const {
    // A positive height means the last stored row is the top one; a negative height means the rows
    // run from the top down.
    const int32_t row = header_.biHeight > 0 ? height_ - 1 - y : y;
    const uint8_t* p = rows_ + static_cast<size_t>(row) * stride_;
    switch (header_.biBitCount) {
      // The leftmost pixel is the highest bit: x = 0 shifts by 7, x = 7 by 0.
      case 1: return color((p[x / 8] >> (7 - x % 8)) & 1);
      // Two pixels share a byte, the even x in its upper half.
      case 4: return color((p[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0xF);
      case 8: return color(p[x]);
      case 16: {
        const uint32_t v = p[x * 2] | (p[x * 2 + 1] << 8);  // 5-5-5
        // Repeating the top bits at the bottom spreads the range fully: 31 becomes 248 | 7 = 255,
        // and 0 stays 0. A plain shift would stop at 248.
        auto widen = [](uint32_t five) { return (five << 3) | (five >> 2); };
        return (widen((v >> 10) & 31) << 16) | (widen((v >> 5) & 31) << 8) | widen(v & 31);
      }
      case 24: p += x * 3; return (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
      // The fourth byte is dropped, as `color` drops that of a table entry.
      default: p += x * 4; return (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
    }
  }

 private:
  uint32_t color(uint32_t index) const {
    // A table may be shorter than the bits allow. With 2 colours at 4 bits, index 5 is black here
    // instead of being read from the row bytes behind the table.
    if (index >= colorCount_) return 0;
    const uint8_t* c = colors_ + index * 4;
    return (uint32_t{c[2]} << 16) | (uint32_t{c[1]} << 8) | c[0];
  }

  BITMAPINFOHEADER header_{};
  int32_t height_ = 0;
  uint64_t stride_ = 0;
  // This pointer and `rows_` lead into the caller's bytes, so the memory must stay locked for as
  // long as pixels are read.
  const uint8_t* colors_ = nullptr;
  uint32_t colorCount_ = 0;
  const uint8_t* rows_ = nullptr;
};

// The packed DIB of a global memory handle, read while it is locked.
REALobject PictureFromDib(HostState& host, HGLOBAL dib) {
  const auto* bytes = static_cast<const uint8_t*>(GlobalLock(dib));
  if (bytes == nullptr) return nullptr;
  REALobject picture = nullptr;
  PackedDib source;
  if (source.open(bytes, GlobalSize(dib))) {
    // `open` limits the sides but not their product, so a 16384 x 16384 source gets this far and
    // is refused here. The result is then nil, and the handle is still unlocked below.
    picture = NewPictureObject(host, source.width(), source.height(), 32);
    if (PictureFields* fields = picture != nullptr ? FieldsOfPicture(host, picture) : nullptr) {
      for (int32_t y = 0; y < source.height(); ++y) {
        for (int32_t x = 0; x < source.width(); ++x) *PixelAt(*fields, x, y) = source.pixel(x, y);
      }
    }
  }
  GlobalUnlock(dib);
  return picture;
}

REALpicture NewPicture(HostState& host, int32_t width, int32_t height, int32_t depth) {
  return NewPictureObject(host, width, height, depth);
}

// The picture's Graphics, one more reference to it; made when the picture has none.
REALgraphics PluginPictureGraphicsGetter(HostState& host, REALpicture picture) {
  PictureFields* fields = FieldsOfPicture(host, picture);
  if (fields == nullptr) return nullptr;
  // The picture's pointer carries no reference of its own, so the caller's is added here. A new
  // Graphics needs no such step, as it starts with a count of 1.
  if (fields->graphics != nullptr) {
    host.lock(fields->graphics);
    return fields->graphics;
  }
  const ClassInfo& graphicsClass = *host.registry.findClass("Graphics");
  HDC dc = CreateCompatibleDC(nullptr);
  if (dc == nullptr) return nullptr;
  // The previous bitmap is kept because it has to be selected back before the device context is
  // deleted.
  HGDIOBJ previous = SelectObject(dc, fields->bitmap);
  if (previous == nullptr) {
    DeleteDC(dc);
    return nullptr;
  }
  REALobject graphics = host.newObject(graphicsClass);
  if (graphics == nullptr) {
    SelectObject(dc, previous);
    DeleteDC(dc);
    return nullptr;
  }
  // Keeps the pixels alive while they can be drawn on. The pointer the other way takes no
  // reference, since references both ways would keep the two alive for good.
  host.lock(picture);
  *host.builtInFields<GraphicsFields>(graphics) = {dc, previous, picture};
  fields->graphics = graphics;
  return graphics;
}

// The device context stays the Graphics' own, valid only while that object lives.
void* REALGraphicsDC(HostState& host, REALgraphics graphics) {
  GraphicsFields* fields = FieldsOfGraphics(host, graphics);
  return fields != nullptr ? fields->deviceContext : nullptr;
}

void LockPictureDescription(HostState& host, REALpicture picture, REALpictureDescription* description) {
  if (description == nullptr) return;
  *description = REALpictureDescription{};
  PictureFields* fields = FieldsOfPicture(host, picture);
  if (fields == nullptr) return;
  // Only the first lock copies the pixels; nested locks get the same handle. What is drawn into
  // the picture between the first lock and the last unlock is overwritten by the copy coming back.
  if (fields->locked == nullptr) {
    HGLOBAL dib = GlobalAlloc(GMEM_MOVEABLE, kHeaderSize + PixelBytes(*fields));
    if (dib == nullptr) return;
    auto* bytes = static_cast<uint8_t*>(GlobalLock(dib));
    if (bytes == nullptr) {
      GlobalFree(dib);
      return;
    }
    const BITMAPINFOHEADER header = DibHeader(fields->width, fields->height);
    std::memcpy(bytes, &header, kHeaderSize);
    std::memcpy(bytes + kHeaderSize, fields->pixels, PixelBytes(*fields));
    // Handed out unlocked; whoever reads the description locks the handle for itself.
    GlobalUnlock(dib);
    fields->locked = dib;
  }
  ++fields->locks;
  *description = {kREALPictureWin32DIB, fields->locked, fields->width, fields->height, 32};
}

// The last unlock takes the pixels back into the picture and frees the handle.
void UnlockPictureDescription(HostState& host, REALpicture picture) {
  PictureFields* fields = FieldsOfPicture(host, picture);
  // The handle is tested before the count is touched, so an unlock without a lock does not take it
  // below 0. After two locks the first unlock leaves 1 and returns, and the second goes on.
  if (fields == nullptr || fields->locked == nullptr || --fields->locks > 0) return;
  // Cleared, so the next lock takes a fresh copy and `ReleasePicture` does not free this handle
  // again.
  HGLOBAL dib = std::exchange(fields->locked, nullptr);
  if (const auto* bytes = static_cast<const uint8_t*>(GlobalLock(dib))) {
    // The header is skipped, not read again: changes the program made to it have no effect on the
    // picture's size.
    std::memcpy(fields->pixels, bytes + kHeaderSize, PixelBytes(*fields));
    GlobalUnlock(dib);
  }
  GlobalFree(dib);
}

void DrawPicturePrimitive(HostState& host, void* target, REALpicture picture, const REALrect* bounds, int32_t) {
  const PictureFields* fields = FieldsOfPicture(host, picture);
  if (fields == nullptr || bounds == nullptr) return;
  BITMAPINFO info{};
  info.bmiHeader = DibHeader(fields->width, fields->height);
  StretchDIBits(static_cast<HDC>(target), bounds->left, bounds->top, bounds->right - bounds->left,
                bounds->bottom - bounds->top, 0, 0, fields->width, fields->height, fields->pixels, &info,
                DIB_RGB_COLORS, SRCCOPY);
}

REALpicture REALBuildPictureFromDIB(HostState& host, void* dib, RBBoolean takeOver) {
  if (dib == nullptr) return nullptr;
  REALobject picture = PictureFromDib(host, dib);
  // `PictureFromDib` has copied the pixels and given up its own lock by now, so nothing still
  // points into the handle.
  if (takeOver) GlobalFree(dib);
  return picture;
}

// The picture as a 24-bit .bmp file: its colours, without the fourth byte.
void WriteBmp(const PictureFields& fields, const std::string& path) {
  // Rows of 3-byte pixels are rounded up to a multiple of 4: a width of 5 gives 15 bytes, (15 + 3)
  // / 4 * 4 = 16.
  const uint32_t stride = (3 * static_cast<uint32_t>(fields.width) + 3) / 4 * 4;
  const uint32_t pixelBytes = stride * static_cast<uint32_t>(fields.height);
  constexpr uint32_t kFileHeaderSize = 14;
  // Zero-filled, so the row padding and the header bytes not written below are 0.
  std::vector<uint8_t> file(kFileHeaderSize + kHeaderSize + pixelBytes, 0);
  auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&file[at], &v, 4); };
  file[0] = 'B';
  file[1] = 'M';
  put32(2, static_cast<uint32_t>(file.size()));
  // The pixels start at byte 14 + 40 = 54.
  put32(10, kFileHeaderSize + kHeaderSize);
  BITMAPINFOHEADER header = DibHeader(fields.width, fields.height);
  header.biBitCount = 24;
  header.biSizeImage = pixelBytes;
  std::memcpy(&file[kFileHeaderSize], &header, kHeaderSize);
  for (int32_t row = 0; row < fields.height; ++row) {  // bottom-up, as the picture's own rows
    // The picture's rows have no padding and the file's may have, so each side steps by its own
    // row length.
    const uint8_t* from = fields.pixels + size_t{4} * fields.width * row;
    uint8_t* to = &file[kFileHeaderSize + kHeaderSize + size_t{stride} * row];
    for (int32_t x = 0; x < fields.width; ++x) std::memcpy(to + 3 * x, from + 4 * x, 3);
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  if (!out) throw HostError("cannot write " + path);
}

}  // namespace

REALobject NewPictureObject(HostState& host, int32_t width, int32_t height, int32_t depth) {
  if (width <= 0 || height <= 0 || width > kLongestSide || height > kLongestSide ||
      int64_t{width} * height > kMostPicturePixels || !PictureDepth(depth)) {
    return nullptr;
  }
  const ClassInfo& pictureClass = *host.registry.findClass("Picture");
  BITMAPINFO info{};
  info.bmiHeader = DibHeader(width, height);
  void* pixels = nullptr;
  // The pixels belong to the bitmap and go with it, so the failure path below deletes only the
  // bitmap.
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
  if (bitmap == nullptr) return nullptr;
  REALobject picture = host.newObject(pictureClass);
  if (picture == nullptr) {
    DeleteObject(bitmap);
    return nullptr;
  }
  PictureFields& fields = *host.builtInFields<PictureFields>(picture);
  fields = {bitmap, static_cast<uint8_t*>(pixels), width, height, depth, nullptr, nullptr, 0};
  auto* words = reinterpret_cast<uint32_t*>(pixels);
  // One run covers the whole picture, because rows of 4-byte pixels need no padding. The fourth
  // byte of each pixel starts at 0.
  std::fill(words, words + static_cast<size_t>(width) * height, kWhite);
  return picture;
}

// A description still locked is freed without copying its pixels back. `graphics` is not released
// here, since the picture holds no reference to it.
void ReleasePicture(HostState&, REALobject picture) {
  auto& fields = *reinterpret_cast<PictureFields*>(reinterpret_cast<char*>(picture) + kBuiltInFieldsOffset);
  if (fields.locked != nullptr) GlobalFree(fields.locked);
  if (fields.bitmap != nullptr) DeleteObject(fields.bitmap);
  fields = PictureFields{};
}

REALobject NewWindowGraphics(HostState& host, void* systemWindow) {
  HDC dc = GetDC(static_cast<HWND>(systemWindow));
  if (dc == nullptr) return nullptr;
  REALobject graphics = host.newObject(*host.registry.findClass("Graphics"));
  if (graphics == nullptr) {
    ReleaseDC(static_cast<HWND>(systemWindow), dc);
    return nullptr;
  }
  // `picture` is left unset; that is how `ReleaseGraphics` tells a window's device context from a
  // picture's.
  host.builtInFields<GraphicsFields>(graphics)->deviceContext = dc;
  return graphics;
}

void ReleaseGraphics(HostState& host, REALobject graphics) {
  GraphicsFields& fields = *host.builtInFields<GraphicsFields>(graphics);
  if (fields.deviceContext != nullptr && fields.picture == nullptr) {
    HDC dc = static_cast<HDC>(fields.deviceContext);
    // The fields do not keep the window, so it is asked back from the device context, which must
    // be released and not deleted.
    ReleaseDC(WindowFromDC(dc), dc);
  } else if (fields.deviceContext != nullptr) {
    // The picture's bitmap has to leave the device context before the unlock below, which may
    // delete it.
    SelectObject(static_cast<HDC>(fields.deviceContext), fields.previous);
    DeleteDC(static_cast<HDC>(fields.deviceContext));
  }
  // A host that is going frees its leaked pictures itself.
  if (fields.picture != nullptr && !host.closing) {
    // The picture forgets this Graphics before the unlock. If the picture lives on, its next
    // getter call makes a new Graphics rather than handing out a freed one.
    host.builtInFields<PictureFields>(fields.picture)->graphics = nullptr;
    host.unlock(fields.picture);
  }
  fields = GraphicsFields{};
}

// Sweep points: entries that make something. A graphics' device context and a picture's
// unlock always answer the same. A bitmap handed over is the host's even when no picture
// comes of it, so a call that answered nil without taking it would be no failure a host
// could have; the sweeps fail that entry's own allocations instead.
EntryTable PictureEntries() {
  static const EntryAddress kEntries[] = {
      Entry<&NewPicture>("newPicture"),
      Entry<&PluginPictureGraphicsGetter>("pluginPictureGraphicsGetter"),
      Entry<&REALGraphicsDC>("REALGraphicsDC", Sweep::NotAPoint),
      Entry<&LockPictureDescription>("lockPictureDescription"),
      Entry<&UnlockPictureDescription>("unlockPictureDescription"),
      Entry<&REALBuildPictureFromDIB>("REALBuildPictureFromDIB", Sweep::NotAPoint),
      Entry<&DrawPicturePrimitive>("drawPicturePrimitive"),
  };
  return Entries(kEntries);
}

// The host's own access.

namespace {
// The reference returned points into the object itself, so it is good only while the picture is
// alive.
PictureFields& PictureOf(HostState& host, const ObjectRef& picture) {
  PictureFields* fields = picture ? FieldsOfPicture(host, picture.get()) : nullptr;
  if (fields == nullptr) throw HostError("not a picture");
  return *fields;
}
}  // namespace

ObjectRef Host::newPicture(int32_t width, int32_t height, int32_t depth) {
  return ObjectRef::adopt(NewPictureObject(*state_, width, height, depth));
}

int32_t Host::pictureWidth(const ObjectRef& picture) const { return PictureOf(*state_, picture).width; }
int32_t Host::pictureHeight(const ObjectRef& picture) const { return PictureOf(*state_, picture).height; }
int32_t Host::pictureDepth(const ObjectRef& picture) const { return PictureOf(*state_, picture).depth; }

uint32_t Host::picturePixel(const ObjectRef& picture, int32_t x, int32_t y) const {
  const PictureFields& fields = PictureOf(*state_, picture);
  if (x < 0 || y < 0 || x >= fields.width || y >= fields.height) throw HostError("pixel outside the picture");
  // Masked because drawing may have filled the fourth byte; the answer is the colour alone.
  return *PixelAt(fields, x, y) & 0x00FFFFFF;
}

void Host::setPicturePixel(const ObjectRef& picture, int32_t x, int32_t y, uint32_t color) {
  const PictureFields& fields = PictureOf(*state_, picture);
  if (x < 0 || y < 0 || x >= fields.width || y >= fields.height) throw HostError("pixel outside the picture");
  *PixelAt(fields, x, y) = color & 0x00FFFFFF;
}

ObjectRef Host::pictureGraphics(const ObjectRef& picture) {
  // Called only for its throw: the getter would answer null for something that is no picture.
  PictureOf(*state_, picture);
  return ObjectRef::adopt(PluginPictureGraphicsGetter(*state_, picture.get()));
}

ObjectRef Host::graphicsPicture(const ObjectRef& graphics) const {
  GraphicsFields* fields = graphics ? FieldsOfGraphics(*state_, graphics.get()) : nullptr;
  if (fields == nullptr) throw HostError("not a graphics");
  // The Graphics keeps its own reference, so the caller gets a further one.
  return ObjectRef::retain(fields->picture);
}

void Host::savePictureAsBmp(const ObjectRef& picture, const std::string& path) const {
  WriteBmp(PictureOf(*state_, picture), path);
}

}  // namespace rbhost
