#include "codecs/picture_codecs.h"

extern "C" {
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>
#include <limits>

#include "codecs/importers.h"
#include "codecs/libav.h"
#include "library.h"

namespace qtimpl {

namespace {

// The picture formats, by FFmpeg's demuxer name, with their importers' names.
const struct {
  const char* demuxer;
  OSType subtype;
  const char* importer;
} kPictureFormats[] = {
    {"bmp_pipe", FOUR_CHAR_CODE("BMPf"), "BMP"},
    {"png_pipe", FOUR_CHAR_CODE("PNGf"), "PNG"},
    {"jpeg_pipe", FOUR_CHAR_CODE("JPEG"), "JPEG"},
    {"gif", FOUR_CHAR_CODE("GIFf"), "GIF"},
};

// A picture is decoded only when it is no larger than this on a side and holds no more
// than kLargestFramePixels.
constexpr int kLargestSide = 16384;
// For the natural size: no reduction by the decoder.
constexpr int kFullSize = std::numeric_limits<int>::max();

bool WithinBudget(int64_t width, int64_t height) {
  return width <= kLargestSide && height <= kLargestSide && width * height <= kLargestFramePixels;
}

// The size within `largest` × `largest` with the proportions of width × height.
PictureSize Fitted(int width, int height, int largest) {
  if (width <= largest && height <= largest) return {width, height};
  const double scale = std::min(double(largest) / width, double(largest) / height);
  return {std::max(1, static_cast<int>(width * scale)), std::max(1, static_cast<int>(height * scale))};
}

OSType SubtypeOf(const std::string& demuxer) {
  for (const auto& format : kPictureFormats) {
    if (demuxer == format.demuxer) return format.subtype;
  }
  return 0;
}

// The pictures' own demuxers tell them by their first bytes, whatever their names; only
// a picture is opened further.
std::unique_ptr<LibavInput> OpenPicture(const OpenedReference& data) {
  std::vector<uint8_t> head(static_cast<size_t>(std::min<uint64_t>(data.source->size(), 4096)) + AVPROBE_PADDING_SIZE);
  const size_t count = head.size() - AVPROBE_PADDING_SIZE;
  if (count == 0 || !data.source->read(0, head.data(), count)) return nullptr;
  AVProbeData probe{"", head.data(), static_cast<int>(count), nullptr};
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
                PictureSize to) {
  std::unique_ptr<SwsContext, ScalerDeleter> scaler(sws_getContext(
      width, height, format, to.width, to.height, AV_PIX_FMT_BGRA, SWS_BICUBIC, nullptr, nullptr, nullptr));
  Check(scaler != nullptr, noCodecErr);
  Image image;
  image.width = to.width;
  image.height = to.height;
  image.pixels.assign(static_cast<size_t>(to.width) * to.height * 4, 0);
  uint8_t* into[4] = {image.pixels.data(), nullptr, nullptr, nullptr};
  const int intoStrides[4] = {to.width * 4, 0, 0, 0};
  sws_scale(scaler.get(), planes, strides, 0, height, into, intoStrides);
  return image;
}

// The largest reduction the decoder makes itself (a JPEG's eighth, say) that keeps the
// image's longer side at least `largest`; none when its declared size is unknown.
int ReductionFor(const AVCodec& decoder, const AVCodecParameters& declared, int largest) {
  const int longer = std::max(declared.width, declared.height);
  int reduction = 0;
  while (reduction < decoder.max_lowres && (longer >> (reduction + 1)) >= largest) ++reduction;
  return reduction;
}

// The picture's first image as FFmpeg decodes it, reduced by the decoder where it can (see
// ReductionFor). The size declared to the demuxer (a GIF's logical screen) or found by the
// decoder FFmpeg ran on the picture is checked before this decoder runs; the decoder holds
// the size it reads from the picture itself to the budget before it allocates the image.
FramePointer DecodeFirstImage(const OpenedReference& data, int largest) {
  const std::unique_ptr<LibavInput> input = OpenPicture(data);
  Check(input != nullptr, noCodecErr);
  const AVStream& stream = *input->context()->streams[0];
  Check(WithinBudget(stream.codecpar->width, stream.codecpar->height), noCodecErr);
  const AVCodec* decoder = avcodec_find_decoder(stream.codecpar->codec_id);
  Check(decoder != nullptr, noCodecErr);
  CodecContextPointer codec(avcodec_alloc_context3(decoder));
  Check(codec != nullptr && avcodec_parameters_to_context(codec.get(), stream.codecpar) >= 0, noCodecErr);
  codec->max_pixels = kLargestFramePixels;
  codec->lowres = ReductionFor(*decoder, *stream.codecpar, largest);
  Check(avcodec_open2(codec.get(), decoder, nullptr) >= 0, noCodecErr);
  PacketPointer packet(av_packet_alloc());
  FramePointer frame(av_frame_alloc());
  Check(packet != nullptr && frame != nullptr, memFullErr);
  bool decoded = false;
  while (!decoded && av_read_frame(input->context(), packet.get()) >= 0) {
    if (packet->stream_index == 0 && avcodec_send_packet(codec.get(), packet.get()) >= 0) {
      decoded = avcodec_receive_frame(codec.get(), frame.get()) >= 0;
    }
    av_packet_unref(packet.get());
  }
  if (!decoded && avcodec_send_packet(codec.get(), nullptr) >= 0) {
    decoded = avcodec_receive_frame(codec.get(), frame.get()) >= 0;
  }
  Check(decoded && frame->width > 0 && frame->height > 0 && WithinBudget(frame->width, frame->height), noCodecErr);
  return frame;
}

}  // namespace

std::vector<ImporterComponent> GraphicsImporterComponents() {
  std::vector<ImporterComponent> importers;
  for (const auto& format : kPictureFormats) importers.push_back({format.subtype, format.importer});
  return importers;
}

OSType PictureFormatOf(const OpenedReference& data) {
  const std::unique_ptr<LibavInput> input = OpenPicture(data);
  return input != nullptr ? SubtypeOf(input->formatName()) : 0;
}

PictureSize NaturalSizeOf(const OpenedReference& data) {
  const FramePointer frame = DecodeFirstImage(data, kFullSize);
  return {frame->width, frame->height};
}

Image DecodePicture(const OpenedReference& data, int largest) {
  const FramePointer frame = DecodeFirstImage(data, largest);
  return Converted(frame->data, frame->linesize, static_cast<AVPixelFormat>(frame->format), frame->width,
                   frame->height, Fitted(frame->width, frame->height, largest));
}

Image FitWithin(const Image& image, int largest) {
  if (image.width <= largest && image.height <= largest) return image;
  const uint8_t* planes[4] = {image.pixels.data(), nullptr, nullptr, nullptr};
  const int strides[4] = {image.width * 4, 0, 0, 0};
  return Converted(planes, strides, AV_PIX_FMT_BGRA, image.width, image.height,
                   Fitted(image.width, image.height, largest));
}

}  // namespace qtimpl
