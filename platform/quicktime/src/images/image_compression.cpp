// Image compression of a graphics world's pixels: the most bytes one frame can take, and
// the frame compressed into the caller's buffer with the image description that says
// what it is.
#include "codecs/image_compression.h"

#include <cstring>
#include <string>

#include "images/ports.h"
#include "library.h"
#include "memory.h"

namespace qtimpl {

namespace {

struct CodecName {
  OSType type;
  const char* name;
};
const CodecName kCodecNames[] = {{FOUR_CHAR_CODE("raw "), "None"}, {FOUR_CHAR_CODE("rle "), "Animation"}};

// The part of the world the rectangle names, within its bounds; the whole world for none.
PixelTarget PixelsWithin(const GraphicsWorldView& world, const Rect* rect) {
  const Rect& bounds = world.bounds;
  const Rect within = rect != nullptr ? *rect : bounds;
  Check(within.left >= bounds.left && within.top >= bounds.top && within.right <= bounds.right &&
            within.bottom <= bounds.bottom && within.right > within.left && within.bottom > within.top,
        paramErr);
  PixelTarget pixels = world.pixels;
  pixels.base +=
      (within.top - bounds.top) * pixels.rowBytes + (within.left - bounds.left) * BytesPerPixel(pixels.layout);
  pixels.width = within.right - within.left;
  pixels.height = within.bottom - within.top;
  return pixels;
}

GraphicsWorldView WorldOf(PixMapHandle pixMap) {
  GraphicsWorldView world{};
  Check(pixMap != nullptr && GraphicsWorldOfPixMap(pixMap, world), paramErr);
  return world;
}

short DepthOf(PixelLayout layout) {
  return static_cast<short>(BytesPerPixel(layout) == 2 ? 16 : BytesPerPixel(layout) * 8);
}

}  // namespace

// The depth is the world's: its pixels are compressed as they lie.
OSErr GetMaxCompressionSize(PixMapHandle src, const Rect* srcRect, short, CodecQ, CodecType cType, CompressorComponent,
                            long* size) {
  Check(size != nullptr, paramErr);
  const PixelTarget pixels = PixelsWithin(WorldOf(src), srcRect);
  const size_t largest = LargestCompressedFrame(cType, pixels.layout, pixels.width, pixels.height);
  Check(largest != 0, noCodecErr);
  Check(largest <= 0x7FFFFFFF, memFullErr);
  *size = static_cast<long>(largest);
  return noErr;
}

// The buffer holds the most bytes GetMaxCompressionSize gave for the same pixels.
OSErr CompressImage(PixMapHandle src, const Rect* srcRect, CodecQ quality, CodecType cType, ImageDescriptionHandle desc,
                    Ptr data) {
  Check(desc != nullptr && data != nullptr, paramErr);
  const PixelTarget pixels = PixelsWithin(WorldOf(src), srcRect);
  std::string frame;
  Check(CompressFrame(cType, pixels, frame), noCodecErr);
  ImageDescription description{};
  description.idSize = sizeof description;
  description.cType = cType;
  description.vendor = FOUR_CHAR_CODE("appl");
  description.spatialQuality = static_cast<long>(quality);
  description.width = static_cast<short>(pixels.width);
  description.height = static_cast<short>(pixels.height);
  description.hRes = description.vRes = 72 << 16;
  description.dataSize = static_cast<long>(frame.size());
  description.frameCount = 1;
  for (const CodecName& known : kCodecNames) {
    if (known.type != cType) continue;
    description.name[0] = static_cast<unsigned char>(std::strlen(known.name));
    std::memcpy(description.name + 1, known.name, description.name[0]);
  }
  description.depth = DepthOf(pixels.layout);
  description.clutID = -1;
  SetHandleBytes(reinterpret_cast<Handle>(desc), &description, sizeof description);
  std::memcpy(data, frame.data(), frame.size());
  return noErr;
}

}  // namespace qtimpl
