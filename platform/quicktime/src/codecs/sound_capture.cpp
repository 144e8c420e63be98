// A capture of played sound as a .wav file, written by FFmpeg's wav muxer: 32-bit float
// samples at the first sound's rate and channel count.
#include <cstring>

#include "codecs/libav.h"
#include "sound/channels.h"
#include "sound/samples.h"

namespace qtimpl {

namespace {

struct OutputDeleter {
  void operator()(AVFormatContext* context) const {
    if (context->pb != nullptr) avio_closep(&context->pb);
    avformat_free_context(context);
  }
};

}  // namespace

// Sounds of another rate or channel count than the first are left out.
bool WriteWaveFile(const std::vector<PlayedSound>& sounds, const std::string& path) {
  if (sounds.empty()) return false;
  const PlayedSound& first = sounds.front();
  std::vector<float> samples;
  for (const PlayedSound& sound : sounds) {
    if (sound.rate != first.rate || sound.channels != first.channels) continue;
    const unsigned width = (sound.sampleBits + 7) / 8;
    const auto* bytes = reinterpret_cast<const unsigned char*>(sound.bytes.data());
    for (size_t at = 0; at + width <= sound.bytes.size(); at += width) {
      samples.push_back(SampleValue(sound.format, bytes + at));
    }
  }

  AVFormatContext* made = nullptr;
  if (avformat_alloc_output_context2(&made, nullptr, "wav", path.c_str()) < 0 || made == nullptr) return false;
  std::unique_ptr<AVFormatContext, OutputDeleter> context(made);
  AVStream* stream = avformat_new_stream(made, nullptr);
  if (stream == nullptr) return false;
  AVCodecParameters& parameters = *stream->codecpar;
  parameters.codec_type = AVMEDIA_TYPE_AUDIO;
  parameters.codec_id = AV_CODEC_ID_PCM_F32LE;
  parameters.sample_rate = static_cast<int>(first.rate + 0.5);
  av_channel_layout_default(&parameters.ch_layout, static_cast<int>(first.channels));
  parameters.format = AV_SAMPLE_FMT_FLT;
  parameters.bits_per_coded_sample = 32;
  parameters.block_align = static_cast<int>(4 * first.channels);
  parameters.bit_rate = int64_t{parameters.sample_rate} * parameters.block_align * 8;
  stream->time_base = {1, parameters.sample_rate};
  if (avio_open(&made->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) return false;
  if (avformat_write_header(made, nullptr) < 0) return false;

  const size_t frameSamples = first.channels;
  const size_t framesPerPacket = 4096;
  int64_t frame = 0;
  for (size_t at = 0; at < samples.size(); at += framesPerPacket * frameSamples) {
    const size_t count = std::min(samples.size() - at, framesPerPacket * frameSamples);
    PacketPointer packet(av_packet_alloc());
    if (!packet || av_new_packet(packet.get(), static_cast<int>(count * sizeof(float))) < 0) return false;
    std::memcpy(packet->data, samples.data() + at, count * sizeof(float));
    packet->stream_index = stream->index;
    packet->pts = packet->dts = frame;
    packet->duration = static_cast<int64_t>(count / frameSamples);
    frame += packet->duration;
    if (av_write_frame(made, packet.get()) < 0) return false;
  }
  return av_write_trailer(made) == 0;
}

}  // namespace qtimpl
