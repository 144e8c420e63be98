// FFmpeg's libraries as the importers use them: an input read from our bytes (any
// ByteSource, through FFmpeg's own I/O callbacks), owned so that every way out frees it.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <memory>
#include <string>

#include "components/byte_source.h"

namespace qtimpl {

// The most pixels a decoded picture or video frame may have: 8192 × 8192, 256 MB as
// 32-bit pixels, a few of which a 32-bit process can hold. FFmpeg's decoders held to it
// refuse a frame by the size it declares, before they allocate it; as they allocate rows
// rounded up to their alignment (64 pixels at most), a frame within that rounding of the
// budget may be refused too.
constexpr int64_t kLargestFramePixels = int64_t(1) << 26;

// QuickTime reports through its result codes; FFmpeg's messages about damaged files and
// odd packets have no place in a program's output. Called before FFmpeg is first used.
void SilenceFfmpeg();

class LibavInput {
 public:
  // Opens the bytes; `name` (a file name) and `mime` help FFmpeg tell the format, and
  // `format` (an FFmpeg demuxer name) names it outright. Null when FFmpeg reads no
  // format in them. The decoders FFmpeg runs to find the streams' parameters are held to
  // kLargestFramePixels.
  static std::unique_ptr<LibavInput> Open(std::shared_ptr<ByteSource> source, const std::string& name,
                                          const char* format = nullptr);
  ~LibavInput();
  LibavInput(const LibavInput&) = delete;
  LibavInput& operator=(const LibavInput&) = delete;

  AVFormatContext* context() const { return context_; }
  // The demuxer's first name: "wav", "mp3", "mov", "png_pipe", ...
  std::string formatName() const;

 private:
  LibavInput() = default;
  std::shared_ptr<ByteSource> source_;
  uint64_t position_ = 0;
  AVIOContext* io_ = nullptr;
  AVFormatContext* context_ = nullptr;

  static int Read(void* opaque, uint8_t* buffer, int size);
  static int64_t Seek(void* opaque, int64_t offset, int whence);
};

struct PacketDeleter {
  void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
using PacketPointer = std::unique_ptr<AVPacket, PacketDeleter>;

struct FrameDeleter {
  void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
using FramePointer = std::unique_ptr<AVFrame, FrameDeleter>;

struct CodecContextDeleter {
  void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
using CodecContextPointer = std::unique_ptr<AVCodecContext, CodecContextDeleter>;

}  // namespace qtimpl
