// A track's clip mask as a host picture: the clip region drawn black on white in a
// graphics world of the track's size, and back again, the picture's dark pixels a region.
#include <windows.h>

#include <rb/global_buffer.h>
#include <rb/picture_description.h>

#include <qt/helpers.h>

#include <algorithm>

#include "track_functions.h"
#include "track_objects.h"

namespace {

constexpr Pattern kSolid = {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};
constexpr RGBColor kWhite = {0xFFFF, 0xFFFF, 0xFFFF};
constexpr RGBColor kBlack = {0, 0, 0};
constexpr size_t kBitmapHeader = 40;

// The current graphics world, put back when the scope ends.
class SavedGWorld {
 public:
  SavedGWorld() { GetGWorld(&port_, &device_); }
  ~SavedGWorld() { SetGWorld(port_, device_); }
  SavedGWorld(const SavedGWorld&) = delete;
  SavedGWorld& operator=(const SavedGWorld&) = delete;

 private:
  CGrafPtr port_ = nullptr;
  GDHandle device_ = nullptr;
};

// The picture's description, locked while the scope lasts.
class LockedDescription {
 public:
  explicit LockedDescription(REALpicture picture) : picture_(picture) {
    lockPictureDescription(picture, &description_);
  }
  ~LockedDescription() { unlockPictureDescription(picture_); }
  LockedDescription(const LockedDescription&) = delete;
  LockedDescription& operator=(const LockedDescription&) = delete;
  const REALpictureDescription& get() const { return description_; }

 private:
  REALpicture picture_;
  REALpictureDescription description_{};
};

// A locked Windows bitmap: its header's pixel depth and its rows (bottom-up, each padded to
// four bytes); none when the handle cannot be locked.
class LockedBitmap {
 public:
  explicit LockedBitmap(HANDLE bitmap)
      : bitmap_(bitmap), bytes_(bitmap != nullptr ? static_cast<uint8_t*>(GlobalLock(bitmap)) : nullptr) {}
  ~LockedBitmap() {
    if (bytes_ != nullptr) GlobalUnlock(bitmap_);
  }
  LockedBitmap(const LockedBitmap&) = delete;
  LockedBitmap& operator=(const LockedBitmap&) = delete;

  explicit operator bool() const { return bytes_ != nullptr; }
  int bitsPerPixel() const { return reinterpret_cast<const BITMAPINFOHEADER*>(bytes_)->biBitCount; }
  size_t stride(int width) const { return (static_cast<size_t>(bitsPerPixel()) * width / 8 + 3) / 4 * 4; }
  // Row `y` from the top of a picture `height` rows high.
  uint8_t* row(int y, int width, int height) const {
    return bytes_ + kBitmapHeader + static_cast<size_t>(height - 1 - y) * stride(width);
  }

 private:
  HANDLE bitmap_;
  uint8_t* bytes_;
};

// The graphics world as a new host picture of its size (nil when none could be made or
// nothing could be copied into it); the world is disposed of.
REALpicture PictureOfGWorld(GWorldPtr world) {
  SavedGWorld saved;
  Rect bounds{};
  GetPortBounds(world, &bounds);
  const int width = bounds.right, height = bounds.bottom;
  REALpicture picture = newPicture(width, height, 32);
  bool copied = false;
  if (picture != nullptr) {
    const LockedDescription description(picture);
    const PixMapHandle pixels = GetGWorldPixMap(world);
    const LockedBitmap bitmap(static_cast<HANDLE>(description.get().pictureData));
    if (pixels != nullptr && LockPixels(pixels)) {
      const auto* source = reinterpret_cast<const uint8_t*>(GetPixBaseAddr(pixels));
      const long sourceRowBytes = GetPixRowBytes(pixels);
      if (source != nullptr && sourceRowBytes >= width * 4 && bitmap && bitmap.bitsPerPixel() == 32) {
        const int rows = std::min(height, description.get().height);
        const int columns = std::min(width, description.get().width);
        for (int y = 0; y < rows; ++y) {
          const uint8_t* from = source + y * sourceRowBytes;
          uint8_t* to = bitmap.row(y, description.get().width, description.get().height);
          for (int x = 0; x < columns; ++x) {
            for (int byte = 0; byte < 4; ++byte) to[4 * x + byte] = from[4 * x + 3 - byte];
          }
        }
        copied = true;
      }
      UnlockPixels(pixels);
    }
  }
  if (picture != nullptr && !copied) {
    REALUnlockObject(reinterpret_cast<REALobject>(picture));
    picture = nullptr;
  }
  DisposeGWorld(world);
  return picture;
}

// Whether a pixel of the bitmap is dark: nearer black than white.
bool Dark(const uint8_t* pixel) { return (pixel[2] * 77 + pixel[1] * 151 + pixel[0] * 28) >> 8 < 0x80; }

// The region of the picture's dark pixels; nil for no picture or when none could be made.
RgnHandle RegionOfPicture(REALpicture picture) {
  if (picture == nullptr) return nullptr;
  const LockedDescription description(picture);
  const int width = description.get().width, height = description.get().height;
  if (description.get().pictureType != kREALPictureWin32DIB || width <= 0 || height <= 0) return nullptr;
  const LockedBitmap bitmap(static_cast<HANDLE>(description.get().pictureData));
  if (!bitmap || (bitmap.bitsPerPixel() != 32 && bitmap.bitsPerPixel() != 24)) return nullptr;
  const int bytesPerPixel = bitmap.bitsPerPixel() / 8;
  const short rowBytes = static_cast<short>((width + 15) / 16 * 2);
  GlobalBuffer buffer(static_cast<size_t>(rowBytes) * height);  // zero-filled: white
  if (!buffer) return nullptr;
  auto* bits = static_cast<uint8_t*>(buffer.get());
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = bitmap.row(y, width, height);
    for (int x = 0; x < width; ++x) {
      if (Dark(row + x * bytesPerPixel)) bits[y * rowBytes + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    }
  }
  const BitMap map{reinterpret_cast<Ptr>(bits), rowBytes,
                   Rect{0, 0, static_cast<short>(height), static_cast<short>(width)}};
  RgnHandle region = NewRgn();
  if (region != nullptr && BitMapToRegion(region, &map) != noErr) {
    DisposeRgn(region);
    region = nullptr;
  }
  return region;
}

}  // namespace

REALpicture TrackClipMask(REALobject object) {
  TrackFields* fields = TrackData(object);
  fields->lastError = -1;
  const Track track = TrackOf(fields);
  if (track == nullptr) return nullptr;
  SavedGWorld saved;
  const RgnHandle clip = GetTrackClipRgn(track);
  fields->lastError = GetMoviesError();
  if (clip == nullptr) return nullptr;
  Fixed width = 0, height = 0;
  GetTrackDimensions(track, &width, &height);
  const Rect bounds{0, 0, static_cast<short>(height >> 16), static_cast<short>(width >> 16)};
  GWorldPtr world = nullptr;
  REALpicture picture = nullptr;
  if (NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0) == noErr && world != nullptr) {
    SetGWorld(world, nullptr);
    RGBForeColor(&kWhite);
    MacFillRect(&bounds, &kSolid);
    RGBForeColor(&kBlack);
    MacFillRgn(clip, &kSolid);
    picture = PictureOfGWorld(world);
  }
  DisposeRgn(clip);
  return picture;
}

void SetTrackClipMask(REALobject object, REALpicture mask) {
  TrackFields* fields = TrackData(object);
  fields->lastError = -1;
  const Track track = TrackOf(fields);
  if (track == nullptr) return;
  SavedGWorld saved;
  const RgnHandle region = RegionOfPicture(mask);
  SetTrackClipRgn(track, region);
  fields->lastError = GetMoviesError();
  if (region != nullptr) DisposeRgn(region);
}
