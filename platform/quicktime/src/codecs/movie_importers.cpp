// Movie importers through FFmpeg's libavformat: WAV, AIFF, MP3, AVI and MPEG-4 files
// become movies whose tracks refer to the file's own samples, each at its place in the
// file and at the time the file gives it. The sample tables are built without reading the
// samples wherever the container allows: PCM sound of WAV and AIFF files is one run of
// frames from the size of its data, AVI files have an index, MP3 frames are found by
// FFmpeg's parser in the file's bytes; anything else is read packet by packet. MPEG-4
// files, which hold a movie atom, are read by our own movie reader.
#include "codecs/importers.h"

#include <algorithm>
#include <cstring>

#include "codecs/import_samples.h"
#include "codecs/import_timing.h"
#include "codecs/libav.h"
#include "file_format/atoms.h"
#include "file_format/sample_descriptions.h"
#include "library.h"

namespace qtimpl {

namespace {

// Where a format's samples are found, when the stream allows.
enum class Samples { PcmData, Index, Parser, Packets };

// The formats QuickTime imports, by FFmpeg's demuxer name, with their importers' names.
struct ImportedFormat {
  const char* demuxer;
  OSType fileType;
  Samples samples;
  const char* importer;
};
const ImportedFormat kImportedFormats[] = {
    {"wav", FOUR_CHAR_CODE("WAVE"), Samples::PcmData, "WAVE"},
    {"aiff", FOUR_CHAR_CODE("AIFF"), Samples::PcmData, "AIFF"},
    {"mp3", FOUR_CHAR_CODE("MP3 "), Samples::Parser, "MPEG Layer 3"},
    {"avi", FOUR_CHAR_CODE("VfW "), Samples::Index, "AVI"},
    {"mov", FOUR_CHAR_CODE("mpg4"), Samples::Packets, "MPEG-4"},
};

const struct {
  const char* mime;
  const char* demuxer;
} kMimeTypes[] = {
    {"audio/wav", "wav"},        {"audio/x-wav", "wav"}, {"audio/aiff", "aiff"},       {"audio/x-aiff", "aiff"},
    {"audio/mpeg", "mp3"},       {"audio/mp3", "mp3"},   {"video/avi", "avi"},         {"video/x-msvideo", "avi"},
    {"video/mp4", "mov"},        {"audio/mp4", "mov"},   {"video/quicktime", "mov"},
};

constexpr size_t kFirstPacketsPerStream = 2;  // what shows where an index places and times samples
constexpr size_t kMostFirstPackets = 4096;    // read before a stream without packets is given up on
constexpr uint64_t kMostFrames = 0x7FFFFFFF;

const char* DemuxerOfMime(const std::string& mime) {
  for (const auto& known : kMimeTypes) {
    if (mime == known.mime) return known.demuxer;
  }
  return nullptr;
}

const ImportedFormat* FormatNamed(const std::string& demuxer) {
  for (const ImportedFormat& format : kImportedFormats) {
    if (demuxer == format.demuxer) return &format;
  }
  return nullptr;
}

std::unique_ptr<LibavInput> OpenImported(const OpenedReference& data) {
  std::unique_ptr<LibavInput> input = LibavInput::Open(data.source, data.fileName, DemuxerOfMime(data.mimeType));
  if (input == nullptr || FormatNamed(input->formatName()) == nullptr) return nullptr;
  return input;
}

// FFmpeg's little-endian tag as our four-character code.
OSType CodeOfTag(unsigned int tag) {
  return (tag & 0xFF) << 24 | ((tag >> 8) & 0xFF) << 16 | ((tag >> 16) & 0xFF) << 8 | (tag >> 24);
}

OSType MovieTagOf(const AVCodecParameters& codec) {
  const AVCodecTag* audio[] = {avformat_get_mov_audio_tags(), nullptr};
  const AVCodecTag* video[] = {avformat_get_mov_video_tags(), nullptr};
  const unsigned int tag = av_codec_get_tag(codec.codec_type == AVMEDIA_TYPE_AUDIO ? audio : video, codec.codec_id);
  return tag != 0 ? CodeOfTag(tag) : FOUR_CHAR_CODE("????");
}

bool IsPcm(const AVCodecParameters& codec) {
  const AVCodecDescriptor* descriptor = avcodec_descriptor_get(codec.codec_id);
  return descriptor != nullptr && std::strncmp(descriptor->name, "pcm_", 4) == 0 && codec.block_align > 0;
}

bool IsImportedStream(const AVStream& stream) {
  const AVMediaType type = stream.codecpar->codec_type;
  return type == AVMEDIA_TYPE_AUDIO || type == AVMEDIA_TYPE_VIDEO;
}

// How PCM samples are coded, from FFmpeg's codec name: pcm_s24le, pcm_f32be, pcm_u8, ...
void DescribePcm(const AVCodecParameters& codec, DescriptionFields& fields) {
  const std::string name = avcodec_descriptor_get(codec.codec_id)->name;
  const char kind = name.size() > 4 ? name[4] : '\0';
  const bool sized = name.size() > 5 && name[5] >= '0' && name[5] <= '9';
  const bool linear = (kind == 's' || kind == 'u' || kind == 'f') && sized;
  fields.samples = !linear      ? SoundSamples::Other
                   : kind == 's' ? SoundSamples::Signed
                   : kind == 'u' ? SoundSamples::Unsigned
                                 : SoundSamples::Float;
  fields.littleEndian = name.size() > 2 && name.compare(name.size() - 2, 2, "le") == 0;
}

// A track of the stream's kind, its media described as the stream is, without samples yet.
std::unique_ptr<TrackRecord> TrackOfStream(const AVStream& stream, uint32_t id) {
  const AVCodecParameters& codec = *stream.codecpar;
  auto track = std::make_unique<TrackRecord>();
  track->id = id;
  auto media = std::make_unique<MediaRecord>();
  DescriptionFields fields;
  fields.format = MovieTagOf(codec);
  if (codec.codec_type == AVMEDIA_TYPE_AUDIO) {
    media->type = FOUR_CHAR_CODE("soun");
    Check(codec.sample_rate > 0 && codec.ch_layout.nb_channels > 0 && codec.ch_layout.nb_channels <= 0x7FFF,
          noMovieFound);
    media->timeScale = codec.sample_rate;
    fields.channels = static_cast<short>(codec.ch_layout.nb_channels);
    const int bits = av_get_bits_per_sample(codec.codec_id);
    fields.sampleBits = static_cast<short>(bits > 0 ? bits : 16);
    fields.sampleRate = static_cast<uint32_t>(codec.sample_rate);
    fields.samples = SoundSamples::Compressed;
    if (IsPcm(codec)) DescribePcm(codec, fields);
    track->volume = 0x100;
  } else {
    media->type = FOUR_CHAR_CODE("vide");
    // A track's frame is 16.16 fixed point, an image description's 16 bits.
    Check(codec.width >= 0 && codec.width <= 0x7FFF && codec.height >= 0 && codec.height <= 0x7FFF, noMovieFound);
    // Frames timed in the stream's own units: 1001/30000 s is 1001 of 30000 a second.
    Check(stream.time_base.num > 0 && stream.time_base.den > 0, noMovieFound);
    media->timeScale = stream.time_base.den;
    fields.width = static_cast<short>(codec.width);
    fields.height = static_cast<short>(codec.height);
    const AVCodecDescriptor* descriptor = avcodec_descriptor_get(codec.codec_id);
    if (descriptor != nullptr) fields.codecName = descriptor->name;
    track->width = codec.width << 16;
    track->height = codec.height << 16;
  }
  media->descriptions.push_back(DefaultDescription(media->type, fields));
  media->dataReferences.push_back({FOUR_CHAR_CODE("alis"), std::string(), nullptr});  // the file's own samples
  track->media = std::move(media);
  return track;
}

// One stream being imported: its track, how its samples are found (and the index's
// samples, once it has shown that they are the packets'), when its first sample is.
struct ImportedStream {
  const AVStream* stream;
  std::unique_ptr<TrackRecord> track;
  Samples samples;
  std::vector<StreamSample> indexed;
  int64_t start = 0;  // in the media's time scale
};

Samples SamplesOf(Samples format, const AVStream& stream) {
  const bool pcm = IsPcm(*stream.codecpar);
  if (format == Samples::PcmData && !pcm) return Samples::Packets;
  if (format == Samples::Parser && (stream.codecpar->codec_type != AVMEDIA_TYPE_AUDIO || pcm)) return Samples::Packets;
  return format;
}

// The run of PCM frames from the first packet on: as many as the stream says (its duration
// counts frames) and the bytes hold.
void AppendPcmData(SampleTable& table, const ByteSource& source, const AVStream& stream,
                   const StreamSample& first) {
  const uint64_t frameSize = static_cast<uint64_t>(stream.codecpar->block_align);
  const uint64_t position = static_cast<uint64_t>(first.position);
  const uint64_t held = position < source.size() ? (source.size() - position) / frameSize : 0;
  const uint64_t said = stream.duration > 0 ? static_cast<uint64_t>(stream.duration) : held;
  const uint64_t frames = std::min({said, held, kMostFrames});
  table.appendChunk(position, static_cast<uint32_t>(frames), static_cast<uint32_t>(frameSize), 1, 1);
}

// PCM frames of a chunk each, one after the other from the first chunk's time.
void AppendPcmChunks(SampleTable& table, const std::vector<StreamSample>& chunks, int64_t frameSize) {
  for (const StreamSample& chunk : chunks) {
    const uint64_t frames = chunk.size / static_cast<uint64_t>(frameSize);
    Check(frames <= kMostFrames - table.sampleCount, noMovieFound);
    table.appendChunk(static_cast<uint64_t>(chunk.position), static_cast<uint32_t>(frames),
                      static_cast<uint32_t>(frameSize), 1, 1);
  }
}

// The stream's samples, found as its kind says, into its media's sample table.
void FillSamples(ImportedStream& imported, const ByteSource& source, const std::vector<StreamSample>& packets) {
  const AVStream& stream = *imported.stream;
  MediaRecord& media = *imported.track->media;
  SampleTable& table = media.samples;
  const AVCodecParameters& codec = *stream.codecpar;
  Check(!packets.empty() && stream.time_base.num > 0 && stream.time_base.den > 0, noMovieFound);
  const Timeline timeline(stream.time_base.num, stream.time_base.den, media.timeScale);
  const bool pcm = IsPcm(codec);
  std::vector<StreamSample> samples;
  switch (imported.samples) {
    case Samples::PcmData:
      AppendPcmData(table, source, stream, packets.front());
      break;
    case Samples::Index:
      samples = std::move(imported.indexed);
      break;
    case Samples::Parser:
      samples = ParsedFrames(source, stream, packets.front());
      break;
    case Samples::Packets:
      samples = packets;
      break;
  }
  if (imported.samples == Samples::PcmData || pcm) {
    if (pcm && imported.samples != Samples::PcmData) AppendPcmChunks(table, samples, codec.block_align);
    imported.start = timeline.toMedia(packets.front().displayTime);
  } else {
    const int64_t end = stream.duration > 0 && stream.start_time != AV_NOPTS_VALUE ? stream.start_time + stream.duration
                                                                                   : AV_NOPTS_VALUE;
    imported.start = AppendTimedSamples(table, samples, timeline, end);
  }
  Check(table.sampleCount > 0 && table.consistent(1), noMovieFound);
  table.index();
  media.duration = table.duration();
}

// Whether each stream has its first packets, or enough has been read for a stream that has none.
bool HaveFirstPackets(const std::vector<ImportedStream>& streams, const PacketLists& packets) {
  size_t read = 0;
  bool enough = true;
  for (const ImportedStream& imported : streams) {
    const size_t count = packets[static_cast<size_t>(imported.stream->index)].size();
    read += count;
    enough = enough && count >= kFirstPacketsPerStream;
  }
  return enough || read >= kMostFirstPackets;
}

// The movie's time scale: its finest media time scale, unless a track's duration does not
// fit 32 bits of it; then QuickTime's usual one.
int32_t MovieTimeScale(const MovieRecord& movie) {
  int32_t finest = 1;
  for (const auto& track : movie.tracks) finest = std::max(finest, track->media->timeScale);
  for (const auto& track : movie.tracks) {
    const MediaRecord& media = *track->media;
    if (Rescale(media.duration, media.timeScale, finest) > 0x7FFFFFFF / 2) return 600;
  }
  return finest;
}

}  // namespace

std::vector<ImporterComponent> MovieImporterComponents() {
  std::vector<ImporterComponent> importers;
  for (const ImportedFormat& format : kImportedFormats) importers.push_back({format.fileType, format.importer});
  return importers;
}

OSType ImportedFormatOf(const OpenedReference& data) {
  if (HasMovieAtom(*data.source)) return FOUR_CHAR_CODE("MooV");
  const std::unique_ptr<LibavInput> input = OpenImported(data);
  return input != nullptr ? FormatNamed(input->formatName())->fileType : 0;
}

std::unique_ptr<MovieRecord> ImportMovie(const OpenedReference& data) {
  std::unique_ptr<LibavInput> input = OpenImported(data);
  Check(input != nullptr, noMovieFound);
  AVFormatContext& context = *input->context();
  const Samples format = FormatNamed(input->formatName())->samples;

  auto movie = std::make_unique<MovieRecord>();
  std::vector<ImportedStream> streams;
  for (unsigned i = 0; i < context.nb_streams; ++i) {
    const AVStream& stream = *context.streams[i];
    if (!IsImportedStream(stream)) {
      context.streams[i]->discard = AVDISCARD_ALL;
      continue;
    }
    streams.push_back({&stream, TrackOfStream(stream, 0), SamplesOf(format, stream), {}, 0});
  }
  // The first packets place the samples that the rest of the file is not read for.
  PacketLists packets(context.nb_streams);
  ReadPackets(context, packets, [&streams](const PacketLists& read) { return HaveFirstPackets(streams, read); });
  bool readAll = false;
  for (ImportedStream& imported : streams) {
    const std::vector<StreamSample>& first = packets[static_cast<size_t>(imported.stream->index)];
    if (imported.samples == Samples::Index) {
      auto indexed = IndexedSamples(*imported.stream, first);
      if (indexed) imported.indexed = std::move(*indexed);
      if (!indexed) imported.samples = Samples::Packets;
    }
    if (first.empty()) imported.samples = Samples::Packets;
    readAll = readAll || imported.samples == Samples::Packets;
  }
  if (readAll) {
    for (const ImportedStream& imported : streams) {
      if (imported.samples != Samples::Packets) context.streams[imported.stream->index]->discard = AVDISCARD_ALL;
    }
    ReadPackets(context, packets, [](const PacketLists&) { return false; });
  }

  std::vector<int64_t> starts;  // of each track made
  for (ImportedStream& imported : streams) {
    const std::vector<StreamSample>& found = packets[static_cast<size_t>(imported.stream->index)];
    if (found.empty()) continue;  // a stream with no samples is no track
    FillSamples(imported, *data.source, found);
    imported.track->id = movie->nextTrackID++;
    imported.track->movie = movie.get();
    movie->tracks.push_back(std::move(imported.track));
    starts.push_back(imported.start);
  }
  Check(!movie->tracks.empty(), noMovieFound);
  movie->timeScale = MovieTimeScale(*movie);
  for (size_t t = 0; t < movie->tracks.size(); ++t) {
    TrackRecord& track = *movie->tracks[t];
    track.edits = EditsStartingAt(*track.media, starts[t], movie->timeScale);
  }
  movie->defaultSource = data.source;
  return movie;
}

}  // namespace qtimpl
