// Reading a movie's structure from a movie file, table-driven: one table from atom type
// (and the atom it must sit in) to its reader; one loop reads each atom's header, checks
// its size against what is left of its parent, and dispatches through the table, skipping
// atoms it does not know. Every count and size read from the file is checked before it is
// used; a file that is short, corrupted or hostile gives an error code. The movie's
// fragments, when it has any, are read after it, their samples added to its tracks.
#include "file_format/atoms.h"

#include <algorithm>

#include "file_format/atom_reading.h"
#include "file_format/sample_descriptions.h"
#include "library.h"

namespace qtimpl {

namespace {

constexpr uint64_t kLargestAtom = 64u << 20;  // a leaf atom the reader loads whole
constexpr int kDeepestNesting = 32;

struct AtomHandler {
  OSType type;
  OSType parent;  // the atom it is read in
  AtomRead read;
};

void Dispatch(Context& context, const Atom& atom);

uint64_t BigEndian(const unsigned char* bytes, int count) {
  uint64_t value = 0;
  for (int i = 0; i < count; ++i) value = value << 8 | bytes[i];
  return value;
}

void Skip(Context&, const Atom&) {}

void ReadMovieAtom(Context& context, const Atom& atom) {
  if (context.sawMovie) return;  // the first movie of a file is the movie
  context.sawMovie = true;
  ReadContainer(context, atom);
  Check(context.sawMovieHeader, invalidMovie);
}

void ReadMovieHeader(Context& context, const Atom& atom) {
  const std::string bytes = Load(context, atom);
  PayloadReader in(bytes);
  MovieRecord& movie = context.movie;
  const Versioned header = VersionAndFlags(in);
  movie.creationTime = static_cast<uint32_t>(TimeField(in, header.version));
  movie.modificationTime = static_cast<uint32_t>(TimeField(in, header.version));
  movie.timeScale = static_cast<int32_t>(in.u32());
  Check(movie.timeScale > 0, invalidMovie);
  TimeField(in, header.version);  // the duration: the tracks say it
  movie.preferredRate = static_cast<int32_t>(in.u32());
  movie.preferredVolume = static_cast<int16_t>(in.u16());
  in.skip(10);
  for (int32_t& value : movie.matrix) value = static_cast<int32_t>(in.u32());
  movie.previewTime = static_cast<int32_t>(in.u32());
  movie.previewDuration = static_cast<int32_t>(in.u32());
  movie.posterTime = static_cast<int32_t>(in.u32());
  movie.selectionTime = static_cast<int32_t>(in.u32());
  movie.selectionDuration = static_cast<int32_t>(in.u32());
  movie.currentTime = static_cast<int32_t>(in.u32());
  movie.nextTrackID = in.u32();
  context.sawMovieHeader = true;
}

void FinishMedia(Context& context) {
  MediaRecord& media = *context.media;
  Check(context.sawMediaHeader && media.type != 0, invalidMedia);
  for (std::string& description : context.descriptions) {
    media.descriptions.push_back(NativeDescription(media.type, std::move(description)));
  }
  context.descriptions.clear();
  Check(media.samples.consistent(static_cast<uint32_t>(media.descriptions.size())), invalidSampleTable);
  media.samples.index();
}

void ReadTrackAtom(Context& context, const Atom& atom) {
  Check(context.track == nullptr, invalidMovie);
  auto track = std::make_unique<TrackRecord>();
  track->movie = &context.movie;
  context.track = track.get();
  context.sawTrackHeader = false;
  ReadContainer(context, atom);
  context.track = nullptr;
  Check(context.sawTrackHeader && track->media != nullptr, invalidTrack);
  context.movie.tracks.push_back(std::move(track));
}

void ReadTrackHeader(Context& context, const Atom& atom) {
  const std::string bytes = Load(context, atom);
  PayloadReader in(bytes);
  TrackRecord& track = *context.track;
  const Versioned header = VersionAndFlags(in);
  track.enabled = (header.flags & 1) != 0;
  track.creationTime = static_cast<uint32_t>(TimeField(in, header.version));
  track.modificationTime = static_cast<uint32_t>(TimeField(in, header.version));
  track.id = in.u32();
  in.skip(4);
  TimeField(in, header.version);  // the duration: the edits or the media say it
  in.skip(8);
  track.layer = static_cast<int16_t>(in.u16());
  track.alternateGroup = static_cast<int16_t>(in.u16());
  track.volume = static_cast<int16_t>(in.u16());
  in.skip(2);
  for (int32_t& value : track.matrix) value = static_cast<int32_t>(in.u32());
  track.width = static_cast<int32_t>(in.u32());
  track.height = static_cast<int32_t>(in.u32());
  context.sawTrackHeader = true;
}

void ReadEditList(Context& context, const Atom& atom) {
  const std::string bytes = Load(context, atom);
  PayloadReader in(bytes);
  const Versioned header = VersionAndFlags(in);
  const uint32_t count = in.entryCount(header.version == 1 ? 20 : 12);
  std::vector<Edit> edits;
  int64_t total = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const uint64_t duration = TimeField(in, header.version);
    const auto mediaTime = static_cast<int64_t>(header.version == 1 ? in.u64() : static_cast<int32_t>(in.u32()));
    const auto rate = static_cast<int32_t>(in.u32());
    Check(duration <= 0x7FFFFFFF && mediaTime >= -1 && mediaTime <= 0x7FFFFFFF, badEditList);
    total += static_cast<int64_t>(duration);
    Check(total <= 0x7FFFFFFF, badEditList);
    edits.push_back({static_cast<int32_t>(duration), static_cast<int32_t>(mediaTime), rate});
  }
  context.track->edits = std::move(edits);
}

void ReadTrackReferences(Context& context, const Atom& atom) {
  const std::string bytes = Load(context, atom);
  PayloadReader in(bytes);
  while (in.remaining() >= 8) {
    const uint32_t size = in.u32();
    const OSType type = in.u32();
    Check(size >= 8 && size - 8 <= in.remaining() && (size - 8) % 4 == 0, invalidMovie);
    TrackReference references{type, {}};
    for (uint32_t i = 0; i < (size - 8) / 4; ++i) references.trackIDs.push_back(in.u32());
    context.track->references.push_back(std::move(references));
  }
}

void ReadMediaAtom(Context& context, const Atom& atom) {
  Check(context.media == nullptr && !context.track->media, invalidTrack);
  auto media = std::make_unique<MediaRecord>();
  media->track = context.track;
  context.media = media.get();
  context.sawMediaHeader = false;
  context.descriptions.clear();
  ReadContainer(context, atom);
  FinishMedia(context);
  context.media = nullptr;
  context.track->media = std::move(media);
}

void ReadMediaHeader(Context& context, const Atom& atom) {
  const std::string bytes = Load(context, atom);
  PayloadReader in(bytes);
  MediaRecord& media = *context.media;
  const Versioned header = VersionAndFlags(in);
  media.creationTime = static_cast<uint32_t>(TimeField(in, header.version));
  media.modificationTime = static_cast<uint32_t>(TimeField(in, header.version));
  media.timeScale = static_cast<int32_t>(in.u32());
  Check(media.timeScale > 0, invalidMedia);
  const uint64_t duration = TimeField(in, header.version);
  Check(duration <= 0x7FFFFFFFFFFFull, invalidDuration);
  media.duration = static_cast<int64_t>(duration);
  media.language = in.u16();
  media.quality = in.u16();
  context.sawMediaHeader = true;
}

// The media's handler names its type; the name is a length-prefixed string in movie
// files and a C string in MPEG-4 files.
void ReadMediaHandler(Context& context, const Atom& atom) {
  const std::string bytes = Load(context, atom);
  PayloadReader in(bytes);
  VersionAndFlags(in);
  in.u32();  // 'mhlr', or 0
  context.media->type = in.u32();
  context.media->handlerManufacturer = in.u32();
  in.skip(8);
  std::string name = in.bytes(in.remaining());
  if (!name.empty() && static_cast<unsigned char>(name[0]) == name.size() - 1) {
    name = name.substr(1);
  } else if (const size_t end = name.find('\0'); end != std::string::npos) {
    name.resize(end);
  }
  context.media->handlerName = name;
}

// An entry flagged 1 is the movie's own file.
void ReadDataReferences(Context& context, const Atom& atom) {
  const std::string bytes = Load(context, atom);
  PayloadReader in(bytes);
  VersionAndFlags(in);
  const uint32_t count = in.entryCount(12);
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t size = in.u32();
    const OSType type = in.u32();
    Check(size >= 12 && size - 8 <= in.remaining(), invalidMovie);
    const Versioned header = VersionAndFlags(in);
    std::string data = in.bytes(size - 12);
    if ((header.flags & 1) != 0) data.clear();
    context.media->dataReferences.push_back({type, std::move(data), nullptr});
  }
}

void ReadSampleDescriptions(Context& context, const Atom& atom) {
  const std::string bytes = Load(context, atom);
  PayloadReader in(bytes);
  VersionAndFlags(in);
  const uint32_t count = in.entryCount(16);
  for (uint32_t i = 0; i < count; ++i) {
    const size_t start = in.position();
    const uint32_t size = in.u32();
    Check(size >= 16 && size - 4 <= in.remaining(), invalidSampleDescription);
    in.skip(size - 4);
    context.descriptions.push_back(bytes.substr(start, size));
  }
}

void ReadTimeToSample(Context& context, const Atom& atom) {
  const std::string bytes = Load(context, atom);
  PayloadReader in(bytes);
  VersionAndFlags(in);
  const uint32_t count = in.entryCount(8);
  auto& times = context.media->samples.times;
  times.clear();
  times.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t samples = in.u32();
    const uint32_t duration = in.u32();
    Check(duration <= 0x7FFFFFFF, invalidSampleTable);
    times.push_back({samples, static_cast<int32_t>(duration)});
  }
}

void ReadSampleToChunk(Context& context, const Atom& atom) {
  const std::string bytes = Load(context, atom);
  PayloadReader in(bytes);
  VersionAndFlags(in);
  const uint32_t count = in.entryCount(12);
  auto& chunks = context.media->samples.chunks;
  chunks.clear();
  chunks.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t first = in.u32();
    const uint32_t samples = in.u32();
    const uint32_t description = in.u32();
    chunks.push_back({first, samples, description});
  }
}

void ReadSampleSizes(Context& context, const Atom& atom) {
  const std::string bytes = Load(context, atom);
  PayloadReader in(bytes);
  VersionAndFlags(in);
  SampleTable& samples = context.media->samples;
  samples.constantSize = in.u32();
  const uint32_t count = in.entryCount(samples.constantSize == 0 ? 4 : 0);
  samples.sampleCount = count;
  samples.sizes.clear();
  if (samples.constantSize != 0) return;
  samples.sizes.reserve(count);
  for (uint32_t i = 0; i < count; ++i) samples.sizes.push_back(in.u32());
}

template <int Width>
void ReadChunkOffsets(Context& context, const Atom& atom) {
  const std::string bytes = Load(context, atom);
  PayloadReader in(bytes);
  VersionAndFlags(in);
  const uint32_t count = in.entryCount(Width);
  auto& offsets = context.media->samples.chunkOffsets;
  offsets.clear();
  offsets.reserve(count);
  for (uint32_t i = 0; i < count; ++i) offsets.push_back(Width == 8 ? in.u64() : in.u32());
}

void ReadSyncSamples(Context& context, const Atom& atom) {
  const std::string bytes = Load(context, atom);
  PayloadReader in(bytes);
  VersionAndFlags(in);
  const uint32_t count = in.entryCount(4);
  SampleTable& samples = context.media->samples;
  samples.syncTable = true;
  samples.syncSamples.clear();
  samples.syncSamples.reserve(count);
  for (uint32_t i = 0; i < count; ++i) samples.syncSamples.push_back(in.u32());
}

// Each child atom of the list is one item.
void ReadUserData(Context& context, const Atom& atom) {
  UserDataList& list = atom.parent == FOUR_CHAR_CODE("moov")   ? context.movie.userData
                       : atom.parent == FOUR_CHAR_CODE("trak") ? context.track->userData
                                                               : context.media->userData;
  ReadUserDataItems(Load(context, atom), list, invalidMovie);
}

// Kept whole, header included, for the movie's or the track's metadata.
void ReadMetadata(Context& context, const Atom& atom) {
  Check(atom.size <= kLargestAtom - 8, invalidMovie);
  AtomBuilder whole;
  const size_t start = whole.begin(FOUR_CHAR_CODE("meta"));
  whole.bytes(Load(context, atom));
  whole.end(start);
  (atom.parent == FOUR_CHAR_CODE("moov") ? context.movie.metadata : context.track->metadata) = std::move(whole.out);
}

// How a time code media is shown: the font, face and size of its text and its colours.
void ReadTimeCodeInformation(Context& context, const Atom& atom) {
  if (context.media->type != FOUR_CHAR_CODE("tmcd")) return;
  const std::string bytes = Load(context, atom);
  if (bytes.size() < 24) return;  // too short to say: the handler's own text stays
  PayloadReader in(bytes);
  in.skip(4);  // version and flags
  TCTextOptions& text = context.media->timeCode.text;
  text.txFont = static_cast<short>(in.u16());
  text.txFace = static_cast<short>(in.u16());
  text.txSize = static_cast<short>(in.u16());
  in.skip(2);
  for (RGBColor* color : {&text.foreColor, &text.backColor}) {
    color->red = in.u16();
    color->green = in.u16();
    color->blue = in.u16();
  }
}

const AtomHandler kAtoms[] = {
    {FOUR_CHAR_CODE("moov"), kFile, ReadMovieAtom},
    {FOUR_CHAR_CODE("mvhd"), FOUR_CHAR_CODE("moov"), ReadMovieHeader},
    {FOUR_CHAR_CODE("trak"), FOUR_CHAR_CODE("moov"), ReadTrackAtom},
    {FOUR_CHAR_CODE("udta"), FOUR_CHAR_CODE("moov"), ReadUserData},
    {FOUR_CHAR_CODE("meta"), FOUR_CHAR_CODE("moov"), ReadMetadata},
    {FOUR_CHAR_CODE("tkhd"), FOUR_CHAR_CODE("trak"), ReadTrackHeader},
    {FOUR_CHAR_CODE("edts"), FOUR_CHAR_CODE("trak"), ReadContainer},
    {FOUR_CHAR_CODE("elst"), FOUR_CHAR_CODE("edts"), ReadEditList},
    {FOUR_CHAR_CODE("tref"), FOUR_CHAR_CODE("trak"), ReadTrackReferences},
    {FOUR_CHAR_CODE("udta"), FOUR_CHAR_CODE("trak"), ReadUserData},
    {FOUR_CHAR_CODE("meta"), FOUR_CHAR_CODE("trak"), ReadMetadata},
    {FOUR_CHAR_CODE("mdia"), FOUR_CHAR_CODE("trak"), ReadMediaAtom},
    {FOUR_CHAR_CODE("mdhd"), FOUR_CHAR_CODE("mdia"), ReadMediaHeader},
    {FOUR_CHAR_CODE("hdlr"), FOUR_CHAR_CODE("mdia"), ReadMediaHandler},
    {FOUR_CHAR_CODE("udta"), FOUR_CHAR_CODE("mdia"), ReadUserData},
    {FOUR_CHAR_CODE("minf"), FOUR_CHAR_CODE("mdia"), ReadContainer},
    {FOUR_CHAR_CODE("dinf"), FOUR_CHAR_CODE("minf"), ReadContainer},
    {FOUR_CHAR_CODE("dref"), FOUR_CHAR_CODE("dinf"), ReadDataReferences},
    {FOUR_CHAR_CODE("stbl"), FOUR_CHAR_CODE("minf"), ReadContainer},
    {FOUR_CHAR_CODE("gmhd"), FOUR_CHAR_CODE("minf"), ReadContainer},
    {FOUR_CHAR_CODE("tmcd"), FOUR_CHAR_CODE("gmhd"), ReadContainer},
    {FOUR_CHAR_CODE("tcmi"), FOUR_CHAR_CODE("tmcd"), ReadTimeCodeInformation},
    {FOUR_CHAR_CODE("stsd"), FOUR_CHAR_CODE("stbl"), ReadSampleDescriptions},
    {FOUR_CHAR_CODE("stts"), FOUR_CHAR_CODE("stbl"), ReadTimeToSample},
    {FOUR_CHAR_CODE("stsc"), FOUR_CHAR_CODE("stbl"), ReadSampleToChunk},
    {FOUR_CHAR_CODE("stsz"), FOUR_CHAR_CODE("stbl"), ReadSampleSizes},
    {FOUR_CHAR_CODE("stco"), FOUR_CHAR_CODE("stbl"), ReadChunkOffsets<4>},
    {FOUR_CHAR_CODE("co64"), FOUR_CHAR_CODE("stbl"), ReadChunkOffsets<8>},
    {FOUR_CHAR_CODE("stss"), FOUR_CHAR_CODE("stbl"), ReadSyncSamples},
    {FOUR_CHAR_CODE("ctts"), FOUR_CHAR_CODE("stbl"), ReadCompositionOffsets},
    {FOUR_CHAR_CODE("mvex"), FOUR_CHAR_CODE("moov"), ReadContainer},
    {FOUR_CHAR_CODE("trex"), FOUR_CHAR_CODE("mvex"), ReadTrackExtends},
    {FOUR_CHAR_CODE("moof"), kFile, NoteMovieFragment},
    {FOUR_CHAR_CODE("traf"), FOUR_CHAR_CODE("moof"), ReadTrackFragment},
    {FOUR_CHAR_CODE("tfhd"), FOUR_CHAR_CODE("traf"), ReadTrackFragmentHeader},
    {FOUR_CHAR_CODE("tfdt"), FOUR_CHAR_CODE("traf"), ReadTrackFragmentDecodeTime},
    {FOUR_CHAR_CODE("trun"), FOUR_CHAR_CODE("traf"), ReadTrackRun},
    {FOUR_CHAR_CODE("mdat"), kFile, Skip},
};

void Dispatch(Context& context, const Atom& atom) {
  for (const AtomHandler& handler : kAtoms) {
    if (handler.type == atom.type && handler.parent == atom.parent) return handler.read(context, atom);
  }
}

}  // namespace

std::string Load(const Context& context, const Atom& atom) {
  Check(atom.size <= kLargestAtom, invalidMovie);
  std::string bytes(static_cast<size_t>(atom.size), '\0');
  Check(context.source.read(atom.payload, bytes.data(), bytes.size()), invalidMovie);
  return bytes;
}

// A child may not reach past its parent; one of size 0 reaches to the parent's end; fewer
// than 8 bytes left end the list (QuickTime's lists may end with a 4-byte terminator).
void ReadChildren(Context& context, OSType parent, uint64_t begin, uint64_t end) {
  Check(++context.depth <= kDeepestNesting, invalidMovie);
  for (uint64_t at = begin; end - at >= 8;) {
    unsigned char header[16];
    Check(context.source.read(at, header, 8), invalidMovie);
    uint64_t size = BigEndian(header, 4);
    const auto type = static_cast<OSType>(BigEndian(header + 4, 4));
    uint64_t headerSize = 8;
    if (size == 1) {
      Check(end - at >= 16 && context.source.read(at + 8, header + 8, 8), invalidMovie);
      size = BigEndian(header + 8, 8);
      headerSize = 16;
    } else if (size == 0) {
      size = end - at;
    }
    if (parent == kFile && size > end - at) {
      // A top-level atom cut short (a file still being written, or cut): nothing after it.
      Check(size >= headerSize, invalidMovie);
      if (type != FOUR_CHAR_CODE("moov")) break;
    }
    Check(size >= headerSize && size <= end - at, invalidMovie);
    Dispatch(context, {type, parent, at, at + headerSize, size - headerSize});
    at += size;
  }
  --context.depth;
}

void ReadContainer(Context& context, const Atom& atom) {
  ReadChildren(context, atom.type, atom.payload, atom.payload + atom.size);
}

Versioned VersionAndFlags(PayloadReader& in) {
  const uint32_t word = in.u32();
  return {static_cast<uint8_t>(word >> 24), word & 0xFFFFFF};
}

uint64_t TimeField(PayloadReader& in, uint8_t version) { return version == 1 ? in.u64() : in.u32(); }

bool HasMovieAtom(const ByteSource& source) {
  uint64_t at = 0;
  const uint64_t end = source.size();
  while (end - at >= 8) {
    unsigned char header[16];
    if (!source.read(at, header, 8)) return false;
    uint64_t size = BigEndian(header, 4);
    if (BigEndian(header + 4, 4) == FOUR_CHAR_CODE("moov")) return true;
    if (size == 1) {
      if (end - at < 16 || !source.read(at + 8, header + 8, 8)) return false;
      size = BigEndian(header + 8, 8);
    }
    if (size < 8 || size > end - at) return false;
    at += size;
  }
  return false;
}

namespace {

// The first movie atom of the bytes and the fragments after it.
std::unique_ptr<MovieRecord> MovieOfBytes(const ByteSource& source) {
  auto movie = std::make_unique<MovieRecord>();
  Context context(source, *movie);
  ReadChildren(context, kFile, 0, source.size());
  Check(context.sawMovie, noMovieFound);
  ReadFragments(context);
  return movie;
}

}  // namespace

std::unique_ptr<MovieRecord> ReadMovie(std::shared_ptr<ByteSource> source) {
  std::unique_ptr<MovieRecord> movie = MovieOfBytes(*source);
  for (auto& track : movie->tracks) {
    if (track->id >= movie->nextTrackID) movie->nextTrackID = track->id + 1;
  }
  movie->defaultSource = std::move(source);
  return movie;
}

std::unique_ptr<MovieRecord> ReadMovieAtomBytes(const std::string& bytes) { return MovieOfBytes(*MemoryBytes(bytes)); }

}  // namespace qtimpl
