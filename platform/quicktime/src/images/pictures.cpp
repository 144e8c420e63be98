#include "images/pictures.h"

#include <windows.h>

#include <cstring>

#include "codecs/picture_codecs.h"
#include "files/files.h"
#include "library.h"
#include "memory.h"

namespace qtimpl {

namespace {

const char kMark[4] = {'K', 'Z', 'V', 'p'};
constexpr size_t kHeaderSize = sizeof(Picture) + sizeof kMark + 8;
constexpr int kThumbnailSide = 80;
constexpr int kLargestSide = 16384;

// The picture's header, its mark and its size, before its pixels.
void PutHeader(char* into, int width, int height, const Rect& frame) {
  const size_t total = kHeaderSize + size_t{4} * width * height;
  const Picture header{static_cast<short>(total > 0x7FFF ? 0x7FFF : total), frame};
  std::memcpy(into, &header, sizeof header);
  std::memcpy(into + sizeof header, kMark, sizeof kMark);
  const int32_t size[2] = {width, height};
  std::memcpy(into + sizeof header + sizeof kMark, size, sizeof size);
}

// Rows of a device-independent bitmap as our pixels: 24 or 32 bits, either row order.
Image ImageOfBitmap(const BITMAPINFOHEADER& header, const uint8_t* pixels, uint64_t available) {
  Check(header.biSize >= sizeof header && header.biPlanes == 1 && header.biWidth > 0 && header.biHeight != 0 &&
            header.biWidth <= kLargestSide && header.biHeight >= -kLargestSide && header.biHeight <= kLargestSide &&
            (header.biBitCount == 24 || header.biBitCount == 32) &&
            (header.biCompression == BI_RGB || (header.biCompression == BI_BITFIELDS && header.biBitCount == 32)),
        paramErr);
  Image image;
  image.width = header.biWidth;
  image.height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
  const int bytesPerPixel = header.biBitCount / 8;
  const uint64_t stride = (static_cast<uint64_t>(image.width) * header.biBitCount + 31) / 32 * 4;
  Check(stride * image.height <= available, paramErr);
  image.pixels.resize(static_cast<size_t>(image.width) * image.height * 4);
  for (int y = 0; y < image.height; ++y) {
    const int row = header.biHeight < 0 ? y : image.height - 1 - y;
    const uint8_t* from = pixels + stride * row;
    uint8_t* into = image.pixels.data() + static_cast<size_t>(y) * image.width * 4;
    for (int x = 0; x < image.width; ++x) {
      std::memcpy(into + 4 * x, from + bytesPerPixel * x, 3);
      into[4 * x + 3] = bytesPerPixel == 4 ? from[4 * x + 3] : 0xFF;
    }
  }
  return image;
}

}  // namespace

PicHandle NewPictureOfSize(int width, int height, const Rect& frame) {
  Check(width > 0 && height > 0 && width <= kLargestSide && height <= kLargestSide, paramErr);
  const Handle picture = NewHandle(static_cast<Size>(kHeaderSize + size_t{4} * width * height));
  PutHeader(*picture, width, height, frame);
  return reinterpret_cast<PicHandle>(picture);
}

PicHandle NewPicture(const Image& image, const Rect* frame) {
  const Rect whole{0, 0, static_cast<short>(image.height), static_cast<short>(image.width)};
  const PicHandle picture = NewPictureOfSize(image.width, image.height, frame != nullptr ? *frame : whole);
  std::memcpy(ViewOfPicture(picture).pixels, image.pixels.data(), image.pixels.size());
  return picture;
}

PictureView ViewOfPicture(PicHandle picture) {
  const HandleBytes bytes = BytesOf(reinterpret_cast<Handle>(picture));
  Check(static_cast<size_t>(bytes.size) >= kHeaderSize && std::memcmp(bytes.data + sizeof(Picture), kMark, 4) == 0,
        paramErr);
  int32_t size[2];
  std::memcpy(size, bytes.data + sizeof(Picture) + sizeof kMark, sizeof size);
  Check(size[0] > 0 && size[1] > 0 && size[0] <= kLargestSide && size[1] <= kLargestSide, paramErr);
  Check(static_cast<size_t>(bytes.size) - kHeaderSize == static_cast<size_t>(size[0]) * size[1] * 4, paramErr);
  return {size[0], size[1], reinterpret_cast<uint8_t*>(bytes.data) + kHeaderSize};
}

Image ImageOfPicture(PicHandle picture) {
  const PictureView view = ViewOfPicture(picture);
  Image image;
  image.width = view.width;
  image.height = view.height;
  image.pixels.assign(view.pixels, view.pixels + size_t{4} * view.width * view.height);
  return image;
}

void PutThumbnail(const Image& image, PicHandle thumbnail) {
  Check(thumbnail != nullptr, nilHandleErr);
  const Image fitted = FitWithin(image, kThumbnailSide);
  const Handle into = reinterpret_cast<Handle>(thumbnail);
  SetHandleSize(into, static_cast<Size>(kHeaderSize + fitted.pixels.size()));
  const Rect frame{0, 0, static_cast<short>(fitted.height), static_cast<short>(fitted.width)};
  PutHeader(*into, fitted.width, fitted.height, frame);
  std::memcpy(*into + kHeaderSize, fitted.pixels.data(), fitted.pixels.size());
}

void KillPicture(PicHandle picture) { DisposeHandle(reinterpret_cast<Handle>(picture)); }

// A device-independent bitmap in a block of the system's global memory: its header, then
// 32-bit rows bottom to top.
HANDLE GetDIBFromPICT(PicHandle picture) {
  const PictureView image = ViewOfPicture(picture);
  const size_t rows = static_cast<size_t>(image.width) * 4;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof(BITMAPINFOHEADER) + rows * image.height);
  Check(block != nullptr, memFullErr);
  auto* bytes = static_cast<uint8_t*>(GlobalLock(block));
  if (bytes == nullptr) {
    GlobalFree(block);
    Fail(memFullErr);
  }
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = image.width;
  header.biHeight = image.height;
  header.biPlanes = 1;
  header.biBitCount = 32;
  header.biCompression = BI_RGB;
  header.biSizeImage = static_cast<DWORD>(rows * image.height);
  std::memcpy(bytes, &header, sizeof header);
  for (int y = 0; y < image.height; ++y) {
    std::memcpy(bytes + sizeof header + rows * (image.height - 1 - y), image.pixels + rows * y, rows);
  }
  GlobalUnlock(block);
  return block;
}

// The bitmap's size is known when it lies in a block of global memory at its start;
// else its header is all there is to go by.
PicHandle GetPICTFromDIB(BITMAPINFO* bitmap) {
  Check(bitmap != nullptr, paramErr);
  const BITMAPINFOHEADER& header = bitmap->bmiHeader;
  const SIZE_T block = GlobalSize(bitmap);
  uint64_t available = UINT64_MAX;
  if (block != 0) {
    Check(block >= sizeof header && block >= header.biSize, paramErr);
    available = block - header.biSize;
  }
  // Colour masks and a colour table may come before the pixels.
  Check(header.biClrUsed <= 256, paramErr);
  const uint64_t before = (header.biCompression == BI_BITFIELDS ? 12 : 0) + uint64_t(header.biClrUsed) * 4;
  Check(available >= before, paramErr);
  const auto* pixels = reinterpret_cast<const uint8_t*>(bitmap) + header.biSize + before;
  return NewPicture(ImageOfBitmap(header, pixels, available - before));
}

OSErr MakeThumbnailFromPicture(PicHandle picture, short, PicHandle thumbnail, void*) {
  PutThumbnail(ImageOfPicture(picture), thumbnail);
  return noErr;
}

OSErr MakeThumbnailFromPictureFile(short refNum, short, PicHandle thumbnail, void*) {
  const std::string path = PathOfOpenFile(refNum);
  PutThumbnail(DecodePicture({FileBytes(path), path, ""}, kThumbnailSide), thumbnail);
  return noErr;
}

}  // namespace qtimpl
