// Compressing one frame of pixels with an image codec: what image compression asks of the
// codecs, without any of FFmpeg's types, so that a build without FFmpeg's libraries
// answers "no codec" here and nowhere else.
#pragma once

#include <qt/types.h>

#include <cstddef>
#include <string>

#include "codecs/video_decoding.h"

namespace qtimpl {

// The most bytes the codec makes of one frame of width × height pixels of that layout; 0
// when no codec of the type compresses them.
size_t LargestCompressedFrame(OSType codec, PixelLayout layout, int width, int height);
// The frame compressed; false when no codec of the type compresses it.
bool CompressFrame(OSType codec, const PixelTarget& pixels, std::string& out);

}  // namespace qtimpl
