// Image compression by libavcodec's encoders: 'raw ' (rawvideo) and 'rle ' (QuickTime
// Animation, qtrle), from the pixels of a graphics world as they lie: ARGB, RGB or
// big-endian 5-5-5.
#include "codecs/image_compression.h"

extern "C" {
#include <libavutil/imgutils.h>
}

#include "codecs/libav.h"

namespace qtimpl {

namespace {

AVCodecID EncoderOf(OSType codec) {
  switch (codec) {
    case FOUR_CHAR_CODE("raw "):
      return AV_CODEC_ID_RAWVIDEO;
    case FOUR_CHAR_CODE("rle "):
      return AV_CODEC_ID_QTRLE;
    default:
      return AV_CODEC_ID_NONE;
  }
}

AVPixelFormat FormatOf(PixelLayout layout) {
  switch (layout) {
    case PixelLayout::ARGB32:
      return AV_PIX_FMT_ARGB;
    case PixelLayout::RGB24:
      return AV_PIX_FMT_RGB24;
    case PixelLayout::XRGB1555BE:
      return AV_PIX_FMT_RGB555BE;
    default:
      return AV_PIX_FMT_NONE;
  }
}

}  // namespace

// The raw frame's bytes, or for Animation every row as literal pixels, a code byte for
// each 127 of them, its skip and end codes, and the frame's header.
size_t LargestCompressedFrame(OSType codec, PixelLayout layout, int width, int height) {
  if (EncoderOf(codec) == AV_CODEC_ID_NONE || FormatOf(layout) == AV_PIX_FMT_NONE || width <= 0 || height <= 0) {
    return 0;
  }
  const size_t row = static_cast<size_t>(width) * BytesPerPixel(layout);
  if (codec == FOUR_CHAR_CODE("raw ")) return row * static_cast<size_t>(height);
  const size_t codes = (static_cast<size_t>(width) + 126) / 127 * 2 + 4;
  return 16 + (row + codes) * static_cast<size_t>(height);
}

bool CompressFrame(OSType codec, const PixelTarget& pixels, std::string& out) {
  SilenceFfmpeg();
  const AVCodecID id = EncoderOf(codec);
  const AVPixelFormat format = FormatOf(pixels.layout);
  const AVCodec* encoder = id != AV_CODEC_ID_NONE ? avcodec_find_encoder(id) : nullptr;
  if (encoder == nullptr || format == AV_PIX_FMT_NONE) return false;
  CodecContextPointer context(avcodec_alloc_context3(encoder));
  FramePointer frame(av_frame_alloc());
  PacketPointer packet(av_packet_alloc());
  if (context == nullptr || frame == nullptr || packet == nullptr) return false;
  context->width = pixels.width;
  context->height = pixels.height;
  context->pix_fmt = format;
  context->time_base = {1, 600};
  context->gop_size = 1;  // every frame whole: a frame of a track stands alone
  if (avcodec_open2(context.get(), encoder, nullptr) < 0) return false;
  frame->format = format;
  frame->width = pixels.width;
  frame->height = pixels.height;
  frame->data[0] = pixels.base;
  frame->linesize[0] = static_cast<int>(pixels.rowBytes);
  frame->pts = 0;
  if (avcodec_send_frame(context.get(), frame.get()) < 0 || avcodec_send_frame(context.get(), nullptr) < 0 ||
      avcodec_receive_packet(context.get(), packet.get()) < 0) {
    return false;
  }
  out.assign(reinterpret_cast<const char*>(packet->data), static_cast<size_t>(packet->size));
  return out.size() <= LargestCompressedFrame(codec, pixels.layout, pixels.width, pixels.height);
}

}  // namespace qtimpl
