#include "images.h"

extern "C" {
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>

#include "libav.h"
#include "library.h"

namespace qtimpl {

namespace {

// Keyed by the first name of FFmpeg's demuxer, the form in which LibavInput::formatName gives it.
const struct {
  const char* demuxer;
  OSType subtype;
} kPictureFormats[] = {
    {"bmp_pipe", FOUR_CHAR_CODE("BMPf")},  {"png_pipe", FOUR_CHAR_CODE("PNGf")},
    {"jpeg_pipe", FOUR_CHAR_CODE("JPEG")}, {"gif", FOUR_CHAR_CODE("GIFf")},
};

// A picture no larger than this is decoded; larger ones are no pictures of ours.
constexpr int kLargestSide = 16384;

OSType SubtypeOf(const std::string& demuxer) {
  for (const auto& format : kPictureFormats) {
    if (demuxer == format.demuxer) return format.subtype;
  }
  return 0;
}

// The pictures' own demuxers tell them by their first bytes, whatever their names; only
// a picture is opened further.
std::unique_ptr<LibavInput> OpenPicture(const OpenedReference& data) {
  // FFmpeg's probe may read past the bytes it is given, so the buffer ends in AVPROBE_PADDING_SIZE
  // zeros that are not counted: a source of 100 bytes gives a count of 100, a large one 4096.
  std::vector<uint8_t> head(static_cast<size_t>(std::min<uint64_t>(data.source->size(), 4096)) + AVPROBE_PADDING_SIZE);
  const size_t count = head.size() - AVPROBE_PADDING_SIZE;
  if (count == 0 || !data.source->read(0, head.data(), count)) return nullptr;
  AVProbeData probe{"", head.data(), static_cast<int>(count), nullptr};
  // The 1 says that the input is already open, which leaves out the demuxers that do their own
  // file access.
  const AVInputFormat* format = av_probe_input_format(&probe, 1);
  if (format == nullptr) return nullptr;
  const std::string names = format->name;
  if (SubtypeOf(names.substr(0, names.find(','))) == 0) return nullptr;
  std::unique_ptr<LibavInput> input = LibavInput::Open(data.source, "", format->name);
  if (input == nullptr || input->context()->nb_streams < 1) return nullptr;
  return input;
}

struct ScalerDeleter {
  void operator()(SwsContext* context) const { sws_freeContext(context); }
};

Image Converted(const uint8_t* const planes[], const int strides[], AVPixelFormat format, int width, int height,
                int toWidth, int toHeight) {
  std::unique_ptr<SwsContext, ScalerDeleter> scaler(sws_getContext(
      width, height, format, toWidth, toHeight, AV_PIX_FMT_BGRA, SWS_BICUBIC, nullptr, nullptr, nullptr));
  Check(scaler != nullptr, noCodecErr);
  Image image;
  image.width = toWidth;
  image.height = toHeight;
  image.pixels.assign(static_cast<size_t>(toWidth) * toHeight * 4, 0);
  uint8_t* into[4] = {image.pixels.data(), nullptr, nullptr, nullptr};
  const int intoStrides[4] = {toWidth * 4, 0, 0, 0};
  sws_scale(scaler.get(), planes, strides, 0, height, into, intoStrides);
  return image;
}

}  // namespace

// Opens the picture without decoding a frame, so a format given here does not promise that
// DecodePicture succeeds.
OSType PictureFormatOf(const OpenedReference& data) {
  const std::unique_ptr<LibavInput> input = OpenPicture(data);
  return input != nullptr ? SubtypeOf(input->formatName()) : 0;
}

// Feeds the packets of the first stream to the decoder until one frame comes out; the remaining
// frames of an animated GIF are not read.
Image DecodePicture(const OpenedReference& data) {
  const std::unique_ptr<LibavInput> input = OpenPicture(data);
  Check(input != nullptr, noCodecErr);
  const AVStream& stream = *input->context()->streams[0];
  const AVCodec* decoder = avcodec_find_decoder(stream.codecpar->codec_id);
  Check(decoder != nullptr, noCodecErr);
  CodecContextPointer codec(avcodec_alloc_context3(decoder));
  Check(codec != nullptr && avcodec_parameters_to_context(codec.get(), stream.codecpar) >= 0 &&
            avcodec_open2(codec.get(), decoder, nullptr) >= 0,
        noCodecErr);
  PacketPointer packet(av_packet_alloc());
  FramePointer frame(av_frame_alloc());
  Check(packet != nullptr && frame != nullptr, memFullErr);
  bool decoded = false;
  while (!decoded && av_read_frame(input->context(), packet.get()) >= 0) {
    // A packet the decoder refuses, or one that yields no frame yet, is passed over and the next
    // one tried.
    if (packet->stream_index == 0 && avcodec_send_packet(codec.get(), packet.get()) >= 0) {
      decoded = avcodec_receive_frame(codec.get(), frame.get()) >= 0;
    }
    av_packet_unref(packet.get());
  }
  // A null packet tells the decoder that the input has ended, which makes it hand out a frame it
  // was still holding back.
  if (!decoded && avcodec_send_packet(codec.get(), nullptr) >= 0) {
    decoded = avcodec_receive_frame(codec.get(), frame.get()) >= 0;
  }
  Check(decoded && frame->width > 0 && frame->height > 0 && frame->width <= kLargestSide &&
            frame->height <= kLargestSide,
        noCodecErr);
  // Source and target sizes are the same here, so only the pixel format changes.
  return Converted(frame->data, frame->linesize, static_cast<AVPixelFormat>(frame->format), frame->width,
                   frame->height, frame->width, frame->height);
}

// Only ever shrinks; an image that already fits is returned as a copy. The tighter side sets the
// scale: 1024 × 512 within 256 gives min(0.25, 0.5), so 256 × 128.
Image FitWithin(const Image& image, int largest) {
  if (image.width <= largest && image.height <= largest) return image;
  const double scale = std::min(double(largest) / image.width, double(largest) / image.height);
  // The cast rounds down, and a very narrow image would lose a side altogether: 1000 × 2 within
  // 100 has a height of 0.2, which becomes 1 instead of 0.
  const int width = std::max(1, static_cast<int>(image.width * scale));
  const int height = std::max(1, static_cast<int>(image.height * scale));
  const uint8_t* planes[4] = {image.pixels.data(), nullptr, nullptr, nullptr};
  const int strides[4] = {image.width * 4, 0, 0, 0};
  return Converted(planes, strides, AV_PIX_FMT_BGRA, image.width, image.height, width, height);
}

}  // namespace qtimpl
