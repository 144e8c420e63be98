// Sound decoded by libavcodec and converted by libswresample: linear PCM of each size and
// byte order, mu-law and A-law through FFmpeg's PCM decoders, and every compressed format
// FFmpeg's movie demuxer knows the code of (AAC, MP3, IMA 4:1, ...).
#include "codecs/sound_decoding.h"

extern "C" {
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <cstring>

#include "codecs/libav.h"

namespace qtimpl {

namespace {

struct ResamplerDeleter {
  void operator()(SwrContext* context) const { swr_free(&context); }
};
using ResamplerPointer = std::unique_ptr<SwrContext, ResamplerDeleter>;

AVCodecID LinearCodec(OSType format, int bits, bool little) {
  const auto sized = [bits, little](AVCodecID s8, AVCodecID be16, AVCodecID le16, AVCodecID be24, AVCodecID le24,
                                    AVCodecID be32, AVCodecID le32) {
    switch (bits) {
      case 8:
        return s8;
      case 16:
        return little ? le16 : be16;
      case 24:
        return little ? le24 : be24;
      case 32:
        return little ? le32 : be32;
      default:
        return AV_CODEC_ID_NONE;
    }
  };
  switch (format) {
    case FOUR_CHAR_CODE("twos"):
      return sized(AV_CODEC_ID_PCM_S8, AV_CODEC_ID_PCM_S16BE, AV_CODEC_ID_PCM_S16LE, AV_CODEC_ID_PCM_S24BE,
                   AV_CODEC_ID_PCM_S24LE, AV_CODEC_ID_PCM_S32BE, AV_CODEC_ID_PCM_S32LE);
    case FOUR_CHAR_CODE("sowt"):
      return sized(AV_CODEC_ID_PCM_S8, AV_CODEC_ID_PCM_S16LE, AV_CODEC_ID_PCM_S16LE, AV_CODEC_ID_PCM_S24LE,
                   AV_CODEC_ID_PCM_S24LE, AV_CODEC_ID_PCM_S32LE, AV_CODEC_ID_PCM_S32LE);
    case FOUR_CHAR_CODE("raw "):
    case FOUR_CHAR_CODE("NONE"):
      return bits == 8 ? AV_CODEC_ID_PCM_U8 : little ? AV_CODEC_ID_PCM_U16LE : AV_CODEC_ID_PCM_U16BE;
    case FOUR_CHAR_CODE("in24"):
      return little ? AV_CODEC_ID_PCM_S24LE : AV_CODEC_ID_PCM_S24BE;
    case FOUR_CHAR_CODE("in32"):
      return little ? AV_CODEC_ID_PCM_S32LE : AV_CODEC_ID_PCM_S32BE;
    case FOUR_CHAR_CODE("fl32"):
      return little ? AV_CODEC_ID_PCM_F32LE : AV_CODEC_ID_PCM_F32BE;
    case FOUR_CHAR_CODE("fl64"):
      return little ? AV_CODEC_ID_PCM_F64LE : AV_CODEC_ID_PCM_F64BE;
    case FOUR_CHAR_CODE("ulaw"):
      return AV_CODEC_ID_PCM_MULAW;
    case FOUR_CHAR_CODE("alaw"):
      return AV_CODEC_ID_PCM_ALAW;
    default:
      return AV_CODEC_ID_NONE;
  }
}

// Any other code as FFmpeg's movie demuxer reads it: 'mp4a' is AAC, '.mp3' MP3.
AVCodecID CodecOf(const SoundInput& input) {
  const AVCodecID linear = LinearCodec(input.format, input.sampleBits, input.littleEndian);
  if (linear != AV_CODEC_ID_NONE) return linear;
  const AVCodecTag* tags[] = {avformat_get_mov_audio_tags(), nullptr};
  const OSType code = input.format;
  const unsigned int tag = (code >> 24) | ((code >> 8) & 0xFF00) | ((code << 8) & 0xFF0000) | (code << 24);
  return av_codec_get_id(tags, tag);
}

class LibavSoundDecoder : public SoundDecoder {
 public:
  LibavSoundDecoder(CodecContextPointer codec, int rate, int channels)
      : codec_(std::move(codec)),
        frame_(av_frame_alloc()),
        packet_(av_packet_alloc()),
        rate_(rate),
        channels_(channels) {}

  bool ready() const { return frame_ != nullptr && packet_ != nullptr; }

  bool decode(const uint8_t* data, size_t size, std::vector<int16_t>& out) override {
    if (size > static_cast<size_t>(INT32_MAX)) return false;
    packet_->data = const_cast<uint8_t*>(data);
    packet_->size = static_cast<int>(size);
    const int sent = avcodec_send_packet(codec_.get(), packet_.get());
    packet_->data = nullptr;
    packet_->size = 0;
    // A packet the codec cannot decode is skipped, as a player skips it.
    if (sent < 0 && sent != AVERROR_INVALIDDATA) return false;
    return receive(out);
  }

  void finish(std::vector<int16_t>& out) override {
    if (avcodec_send_packet(codec_.get(), nullptr) >= 0) receive(out);
    if (resampler_ != nullptr) convert(nullptr, 0, out);
  }

 private:
  bool receive(std::vector<int16_t>& out) {
    for (;;) {
      const int got = avcodec_receive_frame(codec_.get(), frame_.get());
      if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
      if (got < 0) return got == AVERROR_INVALIDDATA;
      const bool converted = (resampler_ != nullptr || openResampler()) &&
                             convert(const_cast<const uint8_t**>(frame_->extended_data), frame_->nb_samples, out);
      av_frame_unref(frame_.get());
      if (!converted) return false;
    }
  }

  // From what the first frame is: its sample format, rate and channels.
  bool openResampler() {
    AVChannelLayout output;
    av_channel_layout_default(&output, channels_);
    AVChannelLayout input;
    if (frame_->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
      av_channel_layout_default(&input, frame_->ch_layout.nb_channels);
    } else if (av_channel_layout_copy(&input, &frame_->ch_layout) < 0) {
      return false;
    }
    SwrContext* made = nullptr;
    const int set = swr_alloc_set_opts2(&made, &output, AV_SAMPLE_FMT_S16, rate_, &input,
                                        static_cast<AVSampleFormat>(frame_->format), frame_->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&input);
    av_channel_layout_uninit(&output);
    ResamplerPointer resampler(made);
    if (set < 0 || swr_init(resampler.get()) < 0) return false;
    resampler_ = std::move(resampler);
    return true;
  }

  bool convert(const uint8_t** input, int frames, std::vector<int16_t>& out) {
    const int room = swr_get_out_samples(resampler_.get(), frames);
    if (room < 0) return false;
    const size_t at = out.size();
    out.resize(at + static_cast<size_t>(room) * channels_);
    uint8_t* target = reinterpret_cast<uint8_t*>(out.data() + at);
    const int made = swr_convert(resampler_.get(), &target, room, input, frames);
    out.resize(at + static_cast<size_t>(made > 0 ? made : 0) * channels_);
    return made >= 0;
  }

  CodecContextPointer codec_;
  FramePointer frame_;
  PacketPointer packet_;
  ResamplerPointer resampler_;
  int rate_;
  int channels_;
};

}  // namespace

std::vector<SoundCodecComponent> SoundDecompressorComponents() {
  static const SoundCodecComponent kKnown[] = {
      {FOUR_CHAR_CODE("raw "), "8-bit Offset Binary"},
      {FOUR_CHAR_CODE("twos"), "Signed Big-Endian Integer"},
      {FOUR_CHAR_CODE("sowt"), "Signed Little-Endian Integer"},
      {FOUR_CHAR_CODE("in24"), "24-bit Integer"},
      {FOUR_CHAR_CODE("in32"), "32-bit Integer"},
      {FOUR_CHAR_CODE("fl32"), "32-bit Floating Point"},
      {FOUR_CHAR_CODE("fl64"), "64-bit Floating Point"},
      {FOUR_CHAR_CODE("ulaw"), "mu-law 2:1"},
      {FOUR_CHAR_CODE("alaw"), "A-law 2:1"},
      {FOUR_CHAR_CODE("ima4"), "IMA 4:1"},
      {FOUR_CHAR_CODE("mp4a"), "MPEG-4 Audio"},
      {FOUR_CHAR_CODE(".mp3"), "MPEG Layer 3"},
  };
  std::vector<SoundCodecComponent> offered;
  for (const SoundCodecComponent& known : kKnown) {
    SoundInput input;
    input.format = known.subtype;
    input.sampleBits = 16;
    const AVCodecID id = CodecOf(input);
    if (id != AV_CODEC_ID_NONE && avcodec_find_decoder(id) != nullptr) offered.push_back(known);
  }
  return offered;
}

std::unique_ptr<SoundDecoder> NewSoundDecoder(const SoundInput& input, int rate, int channels) {
  if (input.channels <= 0 || input.channels > 64 || input.sampleRate <= 0 || rate <= 0 || channels <= 0) return nullptr;
  SilenceFfmpeg();
  const AVCodecID id = CodecOf(input);
  const AVCodec* codec = id != AV_CODEC_ID_NONE ? avcodec_find_decoder(id) : nullptr;
  if (codec == nullptr) return nullptr;
  CodecContextPointer context(avcodec_alloc_context3(codec));
  if (context == nullptr) return nullptr;
  av_channel_layout_default(&context->ch_layout, input.channels);
  context->sample_rate = input.sampleRate;
  const int bitsPerSample = av_get_bits_per_sample(id);
  if (bitsPerSample > 0) context->block_align = bitsPerSample / 8 * input.channels;
  context->bits_per_coded_sample = bitsPerSample > 0 ? bitsPerSample : input.sampleBits;
  if (!input.configuration.empty()) {
    const size_t size = input.configuration.size();
    context->extradata = static_cast<uint8_t*>(av_mallocz(size + AV_INPUT_BUFFER_PADDING_SIZE));
    if (context->extradata == nullptr) return nullptr;
    std::memcpy(context->extradata, input.configuration.data(), size);
    context->extradata_size = static_cast<int>(size);
  }
  if (avcodec_open2(context.get(), codec, nullptr) < 0) return nullptr;
  auto decoder = std::make_unique<LibavSoundDecoder>(std::move(context), rate, channels);
  if (!decoder->ready()) return nullptr;
  return decoder;
}

}  // namespace qtimpl
