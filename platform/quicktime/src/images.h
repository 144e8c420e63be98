// Pictures as the graphics importers and thumbnails see them: 32-bit pixels (blue, green,
// red, alpha per pixel, rows top to bottom), decoded from BMP, PNG, JPEG and GIF files by
// FFmpeg's libraries, and scaled with libswscale.
#pragma once

#include <qt/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data_handlers.h"

namespace qtimpl {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width × height × 4 bytes
};

// The importer's subtype for a picture file ('BMPf', 'PNGf', 'JPEG', 'GIFf'), 0 for none.
OSType PictureFormatOf(const OpenedReference& data);
// The picture's first image; fails with noCodecErr when it cannot be decoded.
Image DecodePicture(const OpenedReference& data);
// The image scaled to fit within `largest` × `largest`, keeping its proportions.
Image FitWithin(const Image& image, int largest);

}  // namespace qtimpl
