// Movie importers through FFmpeg's libavformat: WAV, AIFF, MP3, AVI and MPEG-4 files
// become movies whose tracks refer to the file's own samples (each packet FFmpeg finds
// is a chunk at its place in the file). MPEG-4 files, which hold a movie atom, are read
// by our own movie reader.
#include "importers.h"

#include <cstring>

#include "atoms.h"
#include "libav.h"
#include "library.h"
#include "sample_descriptions.h"

namespace qtimpl {

namespace {

// The formats QuickTime imports, by FFmpeg's demuxer name.
const struct {
  const char* demuxer;
  // What ImportedFormatOf answers, and so the subtype by which the importer component is found.
  OSType fileType;
} kImportedFormats[] = {
    {"wav", FOUR_CHAR_CODE("WAVE")}, {"aiff", FOUR_CHAR_CODE("AIFF")}, {"mp3", FOUR_CHAR_CODE("MP3 ")},
    {"avi", FOUR_CHAR_CODE("VfW ")}, {"mov", FOUR_CHAR_CODE("mpg4")},
};

// Each demuxer named here is also in kImportedFormats, so a known MIME type leads to a format that
// OpenImported accepts.
const struct {
  const char* mime;
  const char* demuxer;
} kMimeTypes[] = {
    {"audio/wav", "wav"},        {"audio/x-wav", "wav"}, {"audio/aiff", "aiff"},       {"audio/x-aiff", "aiff"},
    {"audio/mpeg", "mp3"},       {"audio/mp3", "mp3"},   {"video/avi", "avi"},         {"video/x-msvideo", "avi"},
    {"video/mp4", "mov"},        {"audio/mp4", "mov"},   {"video/quicktime", "mov"},
};

// The match is exact, including case. Null for an empty or unknown type leaves FFmpeg to tell the
// format itself.
const char* DemuxerOfMime(const std::string& mime) {
  for (const auto& known : kMimeTypes) {
    if (mime == known.mime) return known.demuxer;
  }
  return nullptr;
}

bool IsImported(const std::string& demuxer) {
  for (const auto& format : kImportedFormats) {
    if (demuxer == format.demuxer) return true;
  }
  return false;
}

// A known MIME type settles the demuxer; otherwise FFmpeg goes by the file name and the bytes.
// FFmpeg reads many more formats than we import, so what it opened is checked against the table
// before it is accepted.
std::unique_ptr<LibavInput> OpenImported(const OpenedReference& data) {
  std::unique_ptr<LibavInput> input = LibavInput::Open(data.source, data.fileName, DemuxerOfMime(data.mimeType));
  if (input == nullptr || !IsImported(input->formatName())) return nullptr;
  return input;
}

// FFmpeg's little-endian tag as our four-character code.
OSType CodeOfTag(unsigned int tag) {
  // FFmpeg keeps the first character in the lowest byte, ours is in the highest: 'twos' comes as
  // 0x736F7774 and leaves as 0x74776F73.
  return (tag & 0xFF) << 24 | ((tag >> 8) & 0xFF) << 16 | ((tag >> 16) & 0xFF) << 8 | (tag >> 24);
}

OSType MovieTagOf(const AVCodecParameters& codec) {
  const AVCodecTag* audio[] = {avformat_get_mov_audio_tags(), nullptr};
  const AVCodecTag* video[] = {avformat_get_mov_video_tags(), nullptr};
  const unsigned int tag = av_codec_get_tag(codec.codec_type == AVMEDIA_TYPE_AUDIO ? audio : video, codec.codec_id);
  return tag != 0 ? CodeOfTag(tag) : FOUR_CHAR_CODE("????");
}

// What is kept of an FFmpeg packet: where its bytes lie in the file, not the bytes themselves.
struct Packet {
  int64_t position;
  int32_t size;
  int64_t duration;  // in the stream's time base
  bool key;
};

// The block size must be positive because TrackOfStream divides packet sizes by it; PCM without
// one is treated like compressed sound.
bool IsPcm(const AVCodecParameters& codec) {
  const AVCodecDescriptor* descriptor = avcodec_descriptor_get(codec.codec_id);
  return descriptor != nullptr && std::strncmp(descriptor->name, "pcm_", 4) == 0 && codec.block_align > 0;
}

// Builds the track in order: media type and time scale, sample description, then one chunk for
// each packet. The durations are rescaled to the media's time scale, so that has to be set first.
// The caller passes at least one packet and sets the track's movie.
std::unique_ptr<TrackRecord> TrackOfStream(const AVStream& stream, const std::vector<Packet>& packets, uint32_t id) {
  const AVCodecParameters& codec = *stream.codecpar;
  auto track = std::make_unique<TrackRecord>();
  track->id = id;
  auto media = std::make_unique<MediaRecord>();
  DescriptionFields fields;
  fields.format = MovieTagOf(codec);
  const bool audio = codec.codec_type == AVMEDIA_TYPE_AUDIO;
  if (audio) {
    media->type = FOUR_CHAR_CODE("soun");
    // The rate becomes the media's time scale, so that one unit of time is one sound frame; it
    // must not be zero.
    Check(codec.sample_rate > 0, noMovieFound);
    media->timeScale = codec.sample_rate;
    fields.channels = static_cast<short>(codec.ch_layout.nb_channels);
    const int bits = av_get_bits_per_sample(codec.codec_id);
    // FFmpeg answers 0 for codecs without a fixed sample size, such as MP3; these are described as
    // 16-bit.
    fields.sampleBits = static_cast<short>(bits > 0 ? bits : 16);
    fields.sampleRate = static_cast<uint32_t>(codec.sample_rate);
    // Full volume, 1.0 as an 8.8 fixed-point number.
    track->volume = 0x100;
  } else {
    media->type = FOUR_CHAR_CODE("vide");
    // A time base of 1/30 gives the scale 30 and keeps durations exact. One such as 1001/30000
    // falls back to 600, where a frame of 1001/30000 second is rounded from 20.02 to 20 units.
    media->timeScale = stream.time_base.num == 1 ? stream.time_base.den : 600;
    fields.width = static_cast<short>(codec.width);
    fields.height = static_cast<short>(codec.height);
    const AVCodecDescriptor* descriptor = avcodec_descriptor_get(codec.codec_id);
    if (descriptor != nullptr) fields.codecName = descriptor->name;
    // Track sizes are 16.16 fixed-point numbers: a width of 640 becomes 0x02800000.
    track->width = codec.width << 16;
    track->height = codec.height << 16;
  }
  std::string description = DefaultDescription(media->type, fields);
  if (audio && !IsPcm(codec)) {
    const int16_t variableRate = -2;
    // Bytes 28 and 29 of a sound description hold the compression ID, where -2 marks sound whose
    // packets vary in size or duration. PCM keeps the default description.
    std::memcpy(&description[28], &variableRate, 2);
  }
  media->descriptions.push_back(std::move(description));
  media->dataReferences.push_back({FOUR_CHAR_CODE("alis"), std::string(), nullptr});  // the file's own samples

  // Durations in the media's time scale; PCM sound counts one sample per frame.
  const AVRational scale{1, media->timeScale};
  const bool pcm = audio && IsPcm(codec);
  for (const Packet& packet : packets) {
    // For example, 368640 units of 1/14112000 second become 1152 at a scale of 44100.
    const int64_t duration = av_rescale_q(packet.duration, stream.time_base, scale);
    if (pcm) {
      // With 16-bit stereo a frame is 4 bytes, so a packet of 4096 bytes is a chunk of 1024
      // samples, each lasting one unit.
      const auto frames = static_cast<uint32_t>(packet.size / codec.block_align);
      media->samples.appendChunk(static_cast<uint64_t>(packet.position), frames,
                                 static_cast<uint32_t>(codec.block_align), 1, 1);
    } else {
      // Any other packet is one sample in a chunk of its own. Its duration is stored in 32 bits
      // with a sign, so a negative or larger one fails the import.
      Check(duration >= 0 && duration <= 0x7FFFFFFF, noMovieFound);
      media->samples.appendChunk(static_cast<uint64_t>(packet.position), 1, static_cast<uint32_t>(packet.size),
                                 static_cast<int32_t>(duration), 1);
    }
  }
  if (!audio) {
    media->samples.syncTable = true;
    // Sync samples are numbered from 1, and each video packet is one sample: key packets at
    // indexes 0 and 12 are listed as 1 and 13.
    for (size_t i = 0; i < packets.size(); ++i) {
      if (packets[i].key) media->samples.syncSamples.push_back(static_cast<uint32_t>(i + 1));
    }
  }
  Check(media->samples.consistent(1), noMovieFound);
  media->samples.index();
  media->duration = media->samples.duration();
  track->media = std::move(media);
  return track;
}

}  // namespace

// The movie atom is looked for first, so a file that has one answers 'MooV' without FFmpeg being
// asked, even though FFmpeg's "mov" demuxer could read it too.
OSType ImportedFormatOf(const OpenedReference& data) {
  if (HasMovieAtom(*data.source)) return FOUR_CHAR_CODE("MooV");
  const std::unique_ptr<LibavInput> input = OpenImported(data);
  if (input == nullptr) return 0;
  for (const auto& format : kImportedFormats) {
    if (input->formatName() == format.demuxer) return format.fileType;
  }
  return 0;
}

// Reads the whole input once, sorting the packets' places by stream, and then makes a track of
// each sound or video stream that has packets. Reading ends at the first error as at the end of
// the file, and the packets found until then are used.
std::unique_ptr<MovieRecord> ImportMovie(const OpenedReference& data) {
  std::unique_ptr<LibavInput> input = OpenImported(data);
  Check(input != nullptr, noMovieFound);
  AVFormatContext* context = input->context();
  std::vector<std::vector<Packet>> packets(context->nb_streams);
  PacketPointer packet(av_packet_alloc());
  Check(packet != nullptr, memFullErr);
  while (av_read_frame(context, packet.get()) >= 0) {
    // A packet without a known position (FFmpeg gives -1) or without bytes cannot be referred to
    // in the file and is left out.
    if (packet->stream_index >= 0 && static_cast<unsigned>(packet->stream_index) < context->nb_streams &&
        packet->pos >= 0 && packet->size > 0) {
      packets[packet->stream_index].push_back({packet->pos, packet->size, packet->duration,
                                               (packet->flags & AV_PKT_FLAG_KEY) != 0});
    }
    av_packet_unref(packet.get());
  }
  auto movie = std::make_unique<MovieRecord>();
  for (unsigned i = 0; i < context->nb_streams; ++i) {
    const AVMediaType type = context->streams[i]->codecpar->codec_type;
    // Skipped streams use up no track ID, so the IDs of the tracks made follow one another.
    if ((type != AVMEDIA_TYPE_AUDIO && type != AVMEDIA_TYPE_VIDEO) || packets[i].empty()) continue;
    movie->tracks.push_back(TrackOfStream(*context->streams[i], packets[i], movie->nextTrackID++));
    movie->tracks.back()->movie = movie.get();
  }
  Check(!movie->tracks.empty(), noMovieFound);
  // The first track's time scale: an imported sound keeps its durations to the sample.
  movie->timeScale = movie->tracks.front()->media->timeScale;
  // The chunk positions count from the start of these bytes, so the movie holds on to the source
  // after the FFmpeg input is closed.
  movie->defaultSource = data.source;
  return movie;
}

}  // namespace qtimpl
