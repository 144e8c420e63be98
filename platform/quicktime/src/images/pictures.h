// QuickDraw pictures as our QuickTime keeps them: a handle holding the picture header
// (its size and frame, native byte order), a mark, the width and height, then 32-bit
// pixels (blue, green, red, alpha), rows top to bottom.
#pragma once

#include <qt/types.h>

#include "images/image.h"

namespace qtimpl {

// The picture's frame is `frame` when one is given, else the image at (0, 0).
PicHandle NewPicture(const Image& image, const Rect* frame = nullptr);
// A picture of width × height pixels not yet set, framed by `frame`, to draw into.
PicHandle NewPictureOfSize(int width, int height, const Rect& frame);

// The pixels of one of our pictures where its handle holds them, until the handle changes;
// fails with paramErr for any other handle.
struct PictureView {
  int width;
  int height;
  uint8_t* pixels;
};
PictureView ViewOfPicture(PicHandle picture);
// The image of one of our pictures, a copy.
Image ImageOfPicture(PicHandle picture);
// The thumbnail, in `thumbnail`: the image fitted within 80 × 80.
void PutThumbnail(const Image& image, PicHandle thumbnail);

}  // namespace qtimpl
