// Decoding video samples and drawing the frames: what the movie toolbox asks of the image
// codecs, without any of FFmpeg's types, so that a build without FFmpeg's libraries can
// answer "no codec" here and nowhere else.
#pragma once

#include <qt/types.h>

#include <cstdint>
#include <memory>
#include <string>

namespace qtimpl {

// How the pixels of a picture or a graphics world lie in memory.
enum class PixelLayout {
  BGRA32,     // pictures: blue, green, red, alpha
  ARGB32,     // 32-bit graphics worlds (k32ARGBPixelFormat)
  RGB24,      // 24-bit graphics worlds (k24RGBPixelFormat)
  XRGB1555BE  // 16-bit graphics worlds (k16BE555PixelFormat)
};

constexpr int BytesPerPixel(PixelLayout layout) {
  return layout == PixelLayout::RGB24 ? 3 : layout == PixelLayout::XRGB1555BE ? 2 : 4;
}

// Where a frame is drawn: `width` × `height` pixels from `base`, rows `rowBytes` apart,
// top to bottom.
struct PixelTarget {
  PixelLayout layout;
  int width;
  int height;
  uint8_t* base;
  long rowBytes;
};

class DecodedFrame {
 public:
  virtual ~DecodedFrame() = default;
  // In the media's time scale, as the sample that made it was given.
  virtual int64_t displayTime() const = 0;
  // The whole frame scaled to fill the target.
  virtual void drawInto(const PixelTarget& target) const = 0;
};

struct EncodedSample {
  std::string bytes;
  int64_t decodeTime;
  int64_t displayTime;
  bool sync;
};

// One stream of samples in decode order; frames come out in display order, some samples
// after the sample that made them.
class VideoDecoder {
 public:
  virtual ~VideoDecoder() = default;
  // A sample the decoder cannot take (damaged, say) is passed over.
  virtual void send(const EncodedSample& sample) = 0;
  // No samples follow: the frames the decoder still holds come out.
  virtual void finish() = 0;
  // The next frame, or null until more samples are sent (or, once finished, when none is left).
  virtual std::unique_ptr<DecodedFrame> receive() = 0;
  // Forgets every sample sent, so that decoding can start again at a sync sample.
  virtual void restart() = 0;
};

// A decoder for the samples a video sample description (native byte order) describes,
// timed in `timeScale`; null when no codec decodes them.
std::unique_ptr<VideoDecoder> NewVideoDecoder(const std::string& description, int32_t timeScale);

}  // namespace qtimpl
