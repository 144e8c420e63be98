// Video decoding over libavcodec, frames drawn with libswscale. What the decoder needs to
// know of a sample description (its codec, its configuration atoms, its depth and colour
// table) FFmpeg's movie demuxer reads from a movie of that one description, so that every
// codec FFmpeg decodes from a movie file decodes here alike.
#include "codecs/video_decoding.h"

extern "C" {
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>

#include "file_format/atom_bytes.h"
#include "file_format/atoms.h"
#include "codecs/libav.h"
#include "codecs/padded_rows.h"
#include "library.h"
#include "toolbox/model.h"
#include "file_format/sample_descriptions.h"

namespace qtimpl {

namespace {

// Frames are scaled and converted bicubically, as ffmpeg's own conversions are.
constexpr int kScalingFlags = SWS_BICUBIC;
// A decoder uses a few threads, as ffmpeg does, but not one per core of a large machine
// for every track a program takes pictures of.
constexpr unsigned kMostThreads = 4;

AVPixelFormat FormatOf(PixelLayout layout) {
  switch (layout) {
    case PixelLayout::BGRA32: return AV_PIX_FMT_BGRA;
    case PixelLayout::ARGB32: return AV_PIX_FMT_ARGB;
    case PixelLayout::RGB24: return AV_PIX_FMT_RGB24;
    case PixelLayout::XRGB1555BE: return AV_PIX_FMT_RGB555BE;
  }
  return AV_PIX_FMT_BGRA;
}

// The colour matrix ffmpeg's scale filter converts a frame with: the one the frame says,
// ITU-R BT.601 where it says none it knows.
const int* MatrixOf(const AVFrame& frame) {
  int space = frame.colorspace;
  if (space < AVCOL_SPC_BT709 || space > AVCOL_SPC_BT2020_CL || space == AVCOL_SPC_YCGCO) space = AVCOL_SPC_BT470BG;
  return sws_getCoefficients(space);
}

// One conversion context, made again when the frame or the target changes.
class Scaler {
 public:
  ~Scaler() { sws_freeContext(context_); }

  void draw(const AVFrame& frame, const PixelTarget& target) {
    const Key key{frame.width,      frame.height, frame.format,     target.width,
                  target.height,    static_cast<int>(target.layout), frame.colorspace, frame.color_range};
    if (context_ == nullptr || !(key == key_)) {
      sws_freeContext(context_);
      context_ = sws_getContext(frame.width, frame.height, static_cast<AVPixelFormat>(frame.format), target.width,
                                target.height, FormatOf(target.layout), kScalingFlags, nullptr, nullptr, nullptr);
      Check(context_ != nullptr, codecErr);
      key_ = key;
      UseFrameColours(frame);
    }
    rows_.scale(context_, frame.data, frame.linesize, frame.height, target.base, target.rowBytes,
                static_cast<size_t>(target.width) * BytesPerPixel(target.layout), target.height);
  }

 private:
  struct Key {
    int width, height, format, targetWidth, targetHeight, layout, space, range;
    bool operator==(const Key& other) const { return std::memcmp(this, &other, sizeof other) == 0; }
  };

  void UseFrameColours(const AVFrame& frame) {
    const AVPixFmtDescriptor* format = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(frame.format));
    if (format == nullptr || (format->flags & AV_PIX_FMT_FLAG_RGB) != 0 || format->nb_components < 3) return;
    int* inverse = nullptr;
    int* table = nullptr;
    int sourceFull = 0, targetFull = 0, brightness = 0, contrast = 0, saturation = 0;
    if (sws_getColorspaceDetails(context_, &inverse, &sourceFull, &table, &targetFull, &brightness, &contrast,
                                 &saturation) < 0) {
      return;
    }
    if (frame.color_range != AVCOL_RANGE_UNSPECIFIED) sourceFull = frame.color_range == AVCOL_RANGE_JPEG;
    sws_setColorspaceDetails(context_, MatrixOf(frame), sourceFull, table, targetFull, brightness, contrast,
                             saturation);
  }

  SwsContext* context_ = nullptr;
  Key key_{};
  PaddedRows rows_;
};

class LibavFrame : public DecodedFrame {
 public:
  LibavFrame(FramePointer frame, std::shared_ptr<Scaler> scaler)
      : frame_(std::move(frame)), scaler_(std::move(scaler)) {}
  int64_t displayTime() const override { return frame_->best_effort_timestamp; }
  void drawInto(const PixelTarget& target) const override { scaler_->draw(*frame_, target); }

 private:
  FramePointer frame_;
  std::shared_ptr<Scaler> scaler_;
};

struct ParametersDeleter {
  void operator()(AVCodecParameters* parameters) const { avcodec_parameters_free(&parameters); }
};
using ParametersPointer = std::unique_ptr<AVCodecParameters, ParametersDeleter>;

// A movie file of one video track of one 1-byte sample with the description, and what
// FFmpeg's demuxer reads of it: the stream's parameters and the colour table it gives the
// first packet, if any.
struct StreamParameters {
  ParametersPointer parameters;
  std::string palette;
};

std::string MovieOfDescription(const std::string& description, int32_t timeScale) {
  constexpr uint64_t kSampleOffset = 8;
  MovieRecord movie;
  movie.timeScale = timeScale;
  TrackRecord track;
  track.id = 1;
  track.movie = &movie;
  track.width = static_cast<int32_t>(static_cast<int16_t>(DescriptionField(description, 32, 2))) << 16;
  track.height = static_cast<int32_t>(static_cast<int16_t>(DescriptionField(description, 34, 2))) << 16;
  track.media = std::make_unique<MediaRecord>();
  MediaRecord& media = *track.media;
  media.type = FOUR_CHAR_CODE("vide");
  media.timeScale = timeScale;
  media.descriptions = {description};
  media.dataReferences = {{FOUR_CHAR_CODE("alis"), std::string(), nullptr}};
  media.samples.appendChunk(kSampleOffset, 1, 1, 1, 1);
  media.samples.index();
  media.duration = 1;
  AtomBuilder file;
  const size_t mdat = file.begin(FOUR_CHAR_CODE("mdat"));
  file.u8(0);
  file.end(mdat);
  file.bytes(SelfContainedMovieAtom(movie, {&track}, {ChunkLayout{{{1, 1, 1}}, {kSampleOffset}}}));
  return file.out;
}

StreamParameters ParametersOf(const std::string& description, int32_t timeScale) {
  StreamParameters found;
  const std::unique_ptr<LibavInput> input =
      LibavInput::Open(MemoryBytes(MovieOfDescription(description, timeScale)), "", "mov");
  if (input == nullptr || input->context()->nb_streams != 1) return found;
  found.parameters.reset(avcodec_parameters_alloc());
  Check(found.parameters != nullptr, memFullErr);
  Check(avcodec_parameters_copy(found.parameters.get(), input->context()->streams[0]->codecpar) >= 0, memFullErr);
  PacketPointer packet(av_packet_alloc());
  Check(packet != nullptr, memFullErr);
  if (av_read_frame(input->context(), packet.get()) >= 0) {
    size_t size = 0;
    if (const uint8_t* palette = av_packet_get_side_data(packet.get(), AV_PKT_DATA_PALETTE, &size)) {
      found.palette.assign(reinterpret_cast<const char*>(palette), size);
    }
  }
  return found;
}

class LibavDecoder : public VideoDecoder {
 public:
  LibavDecoder(CodecContextPointer codec, std::string palette)
      : codec_(std::move(codec)), palette_(std::move(palette)), scaler_(std::make_shared<Scaler>()) {}

  void send(const EncodedSample& sample) override {
    PacketPointer packet(av_packet_alloc());
    Check(packet != nullptr && av_new_packet(packet.get(), static_cast<int>(sample.bytes.size())) >= 0, memFullErr);
    std::memcpy(packet->data, sample.bytes.data(), sample.bytes.size());
    packet->pts = sample.displayTime;
    packet->dts = sample.decodeTime;
    if (sample.sync) packet->flags |= AV_PKT_FLAG_KEY;
    if (paletteDue_ && !palette_.empty()) {
      uint8_t* side = av_packet_new_side_data(packet.get(), AV_PKT_DATA_PALETTE, palette_.size());
      Check(side != nullptr, memFullErr);
      std::memcpy(side, palette_.data(), palette_.size());
      paletteDue_ = false;
    }
    avcodec_send_packet(codec_.get(), packet.get());
  }

  void finish() override { avcodec_send_packet(codec_.get(), nullptr); }

  std::unique_ptr<DecodedFrame> receive() override {
    FramePointer frame(av_frame_alloc());
    Check(frame != nullptr, memFullErr);
    if (avcodec_receive_frame(codec_.get(), frame.get()) < 0) return nullptr;
    return std::make_unique<LibavFrame>(std::move(frame), scaler_);
  }

  void restart() override {
    avcodec_flush_buffers(codec_.get());
    paletteDue_ = true;
  }

 private:
  CodecContextPointer codec_;
  std::string palette_;
  bool paletteDue_ = true;
  std::shared_ptr<Scaler> scaler_;
};

}  // namespace

std::unique_ptr<VideoDecoder> NewVideoDecoder(const std::string& description, int32_t timeScale) {
  Check(timeScale > 0, invalidMedia);
  StreamParameters stream = ParametersOf(description, timeScale);
  if (stream.parameters == nullptr || stream.parameters->codec_type != AVMEDIA_TYPE_VIDEO) return nullptr;
  const AVCodec* decoder = avcodec_find_decoder(stream.parameters->codec_id);
  if (decoder == nullptr) return nullptr;
  CodecContextPointer codec(avcodec_alloc_context3(decoder));
  Check(codec != nullptr, memFullErr);
  if (avcodec_parameters_to_context(codec.get(), stream.parameters.get()) < 0) return nullptr;
  codec->pkt_timebase = AVRational{1, timeScale};
  codec->max_pixels = kLargestFramePixels;
  codec->thread_count = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, kMostThreads));
  if (avcodec_open2(codec.get(), decoder, nullptr) < 0) return nullptr;
  return std::make_unique<LibavDecoder>(std::move(codec), std::move(stream.palette));
}

}  // namespace qtimpl
