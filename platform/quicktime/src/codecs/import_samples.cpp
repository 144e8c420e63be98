#include "codecs/import_samples.h"

#include <cstring>

#include "library.h"

namespace qtimpl {

namespace {

constexpr int64_t kLargestHeader = 64;       // between an index entry's place and its data
constexpr size_t kParserBlock = 1 << 20;     // bytes handed to the parser at once
constexpr uint64_t kMostReserved = 1 << 20;  // frames made room for before the parser finds them

StreamSample SampleOfPacket(const AVPacket& packet) {
  const int64_t decode = packet.dts != AV_NOPTS_VALUE ? packet.dts : packet.pts;
  const int64_t display = packet.pts != AV_NOPTS_VALUE ? packet.pts : decode;
  return {packet.pos, static_cast<uint32_t>(packet.size), decode, display, std::max<int64_t>(packet.duration, 0),
          (packet.flags & AV_PKT_FLAG_KEY) != 0};
}

bool IsPcmStream(const AVStream& stream) {
  const AVCodecDescriptor* descriptor = avcodec_descriptor_get(stream.codecpar->codec_id);
  return descriptor != nullptr && std::strncmp(descriptor->name, "pcm_", 4) == 0 && stream.codecpar->block_align > 0;
}

}  // namespace

void ReadPackets(AVFormatContext& context, PacketLists& packets, const std::function<bool(const PacketLists&)>& until) {
  PacketPointer packet(av_packet_alloc());
  Check(packet != nullptr, memFullErr);
  while (!until(packets) && av_read_frame(&context, packet.get()) >= 0) {
    const int index = packet->stream_index;
    // Samples are placed in the file: packets without a place (or without bytes) are none.
    if (index >= 0 && static_cast<size_t>(index) < packets.size() && packet->pos >= 0 && packet->size > 0 &&
        packet->dts != AV_NOPTS_VALUE) {
      packets[static_cast<size_t>(index)].push_back(SampleOfPacket(*packet));
    }
    av_packet_unref(packet.get());
  }
}

std::optional<std::vector<StreamSample>> IndexedSamples(const AVStream& stream,
                                                        const std::vector<StreamSample>& firstPackets) {
  AVStream& indexed = const_cast<AVStream&>(stream);  // FFmpeg's look-ups take no const stream
  const int count = avformat_index_get_entries_count(&indexed);
  if (count <= 0 || firstPackets.empty()) return std::nullopt;
  const bool pcm = IsPcmStream(stream);
  const int64_t blockAlign = stream.codecpar->block_align;
  std::vector<StreamSample> samples;
  samples.reserve(static_cast<size_t>(count));
  int64_t frames = firstPackets.front().decodeTime;
  int64_t header = -1;  // the bytes between an entry's place and its data, as the first packet shows
  for (int i = 0; i < count; ++i) {
    const AVIndexEntry* entry = avformat_index_get_entry(&indexed, i);
    if (entry == nullptr || entry->size <= 0) continue;
    if (header < 0) header = firstPackets.front().position - entry->pos;
    if (header < 0 || header > kLargestHeader) return std::nullopt;
    const int64_t time = pcm ? frames : entry->timestamp;
    samples.push_back({entry->pos + header, static_cast<uint32_t>(entry->size), time, time, 0,
                       pcm || (entry->flags & AVINDEX_KEYFRAME) != 0});
    if (pcm) frames += entry->size / blockAlign;
  }
  // The index must say what the packets say, for two packets at least where there are two.
  if (samples.size() < firstPackets.size() || (firstPackets.size() < 2 && samples.size() > 1)) return std::nullopt;
  for (size_t i = 0; i < firstPackets.size(); ++i) {
    const StreamSample& packet = firstPackets[i];
    const StreamSample& sample = samples[i];
    if (sample.position != packet.position || sample.size != packet.size || sample.decodeTime != packet.decodeTime ||
        packet.displayTime != packet.decodeTime) {
      return std::nullopt;
    }
  }
  return samples;
}

std::vector<StreamSample> ParsedFrames(const ByteSource& source, const AVStream& stream,
                                       const StreamSample& firstPacket) {
  std::unique_ptr<AVCodecParserContext, decltype(&av_parser_close)> parser(
      av_parser_init(stream.codecpar->codec_id), &av_parser_close);
  CodecContextPointer codec(avcodec_alloc_context3(nullptr));
  Check(parser != nullptr && codec != nullptr, memFullErr);
  std::vector<unsigned char> block(kParserBlock + AV_INPUT_BUFFER_PADDING_SIZE);
  std::vector<StreamSample> frames;
  frames.reserve(static_cast<size_t>(std::min<uint64_t>(source.size() / std::max<uint32_t>(firstPacket.size, 1) + 1,
                                                         kMostReserved)));
  // Times counted in the sound's samples, so that none is lost to rounding.
  const int64_t rate = stream.codecpar->sample_rate > 0 ? stream.codecpar->sample_rate : 1;
  const Ratio inTimeBase(stream.time_base.den, rate * stream.time_base.num);
  int64_t counted = 0;
  int64_t start = firstPacket.decodeTime;
  const auto take = [&](int size) {
    if (size <= 0) return;
    counted += std::max(parser->duration, 0);
    const int64_t end = firstPacket.decodeTime + inTimeBase.of(counted);
    frames.push_back({parser->frame_offset, static_cast<uint32_t>(size), start, start, end - start, true});
    start = end;
  };
  const uint64_t end = source.size();
  uint64_t at = static_cast<uint64_t>(firstPacket.position);
  bool first = true;
  while (at < end) {
    const auto count = static_cast<size_t>(std::min<uint64_t>(kParserBlock, end - at));
    Check(source.read(at, block.data(), count), ioErr);
    for (size_t used = 0; used < count;) {
      uint8_t* frame = nullptr;
      int frameSize = 0;
      const int consumed = av_parser_parse2(parser.get(), codec.get(), &frame, &frameSize, block.data() + used,
                                            static_cast<int>(count - used), AV_NOPTS_VALUE, AV_NOPTS_VALUE,
                                            first ? static_cast<int64_t>(at) : 0);
      first = false;
      take(frameSize);
      if (consumed <= 0 && frameSize <= 0) return frames;  // a parser that takes nothing more
      used += static_cast<size_t>(std::max(consumed, 0));
    }
    at += count;
  }
  // What the parser still holds is the last frame.
  uint8_t* frame = nullptr;
  int frameSize = 0;
  av_parser_parse2(parser.get(), codec.get(), &frame, &frameSize, nullptr, 0, AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
  take(frameSize);
  return frames;
}

}  // namespace qtimpl
