// Pictures as the graphics importers and thumbnails see them: images (images/image.h)
// decoded from BMP, PNG, JPEG and GIF files by FFmpeg's libraries, and scaled with
// libswscale.
#pragma once

#include <qt/types.h>

#include "components/data_handlers.h"
#include "images/image.h"

namespace qtimpl {

// The importer's subtype for a picture file ('BMPf', 'PNGf', 'JPEG', 'GIFf'), 0 for none.
OSType PictureFormatOf(const OpenedReference& data);

// A picture whose declared size is past kLargestFramePixels (libav.h) or 16384 on a side
// is refused before it is decoded; the functions below fail with noCodecErr for it, as for
// a picture that cannot be decoded.

// The width and height of the picture's first image.
struct PictureSize {
  int width;
  int height;
};
PictureSize NaturalSizeOf(const OpenedReference& data);
// The picture's first image fitted within `largest` × `largest`, keeping its proportions;
// scaled from the decoded image (a JPEG decoded at a fraction of its size where that
// still fills the fit), never copied whole.
Image DecodePicture(const OpenedReference& data, int largest);
// The image scaled to fit within `largest` × `largest`, keeping its proportions.
Image FitWithin(const Image& image, int largest);

}  // namespace qtimpl
