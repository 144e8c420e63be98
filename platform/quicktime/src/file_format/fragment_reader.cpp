// Movie fragments: a movie written in pieces ('moof' atoms after the movie atom, each with
// a track fragment per track it adds to) is one movie with all its samples, as QuickTime
// presents it. Each run of a track fragment ('trun') becomes a chunk of the track's sample
// table; what a run leaves out comes from its track fragment's header ('tfhd') and from
// there from the movie's defaults for the track ('trex'). A run's data are at its data
// offset from the fragment's base (the fragment itself unless the header names another
// base), else right after the data of the run before it.
#include "file_format/atom_reading.h"
#include "library.h"

namespace qtimpl {

namespace {

// Flags of a track fragment header: what it gives.
enum : uint32_t {
  kBaseDataOffset = 0x000001,
  kDescriptionIndex = 0x000002,
  kDefaultDuration = 0x000008,
  kDefaultSize = 0x000010,
  kDefaultFlags = 0x000020,
  kBaseIsFragment = 0x020000,
};

// Flags of a run: what it gives, and for each sample.
enum : uint32_t {
  kDataOffset = 0x000001,
  kFirstSampleFlags = 0x000004,
  kSampleDuration = 0x000100,
  kSampleSize = 0x000200,
  kSampleFlags = 0x000400,
  kSampleCompositionOffset = 0x000800,
};

constexpr uint32_t kNonSyncSample = 0x10000;  // of a sample's flags
constexpr uint64_t kMostSamples = 0x7FFFFFFF;

TrackRecord* TrackWithID(MovieRecord& movie, uint32_t id) {
  for (auto& track : movie.tracks) {
    if (track->id == id) return track.get();
  }
  return nullptr;
}

FragmentedTrack& Fragmented(Context& context, TrackRecord& track) {
  auto [entry, added] = context.fragments.tracks.try_emplace(&track);
  if (added) entry->second.decodeEnd = track.media->samples.duration();
  return entry->second;
}

// A track whose fragments start its samples later than 0: its edits show the media from
// there, those the file has moved to where its samples now start.
void StartLater(TrackRecord& track, int64_t start) {
  if (track.edits.empty()) {
    track.edits = EditsStartingAt(*track.media, start, track.movie->timeScale);
    return;
  }
  for (Edit& edit : track.edits) {
    if (edit.mediaTime >= 0) edit.mediaTime = static_cast<int32_t>(std::max<int64_t>(0, edit.mediaTime - start));
  }
}

}  // namespace

void ReadTrackExtends(Context& context, const Atom& atom) {
  const std::string bytes = Load(context, atom);
  PayloadReader in(bytes);
  VersionAndFlags(in);
  const uint32_t id = in.u32();
  FragmentDefaults defaults;
  defaults.descriptionIndex = in.u32();
  defaults.duration = in.u32();
  defaults.size = in.u32();
  defaults.flags = in.u32();
  context.fragments.defaults[id] = defaults;
}

void NoteMovieFragment(Context& context, const Atom& atom) { context.fragments.fragments.push_back(atom); }

void ReadFragments(Context& context) {
  FragmentReading& reading = context.fragments;
  for (const Atom& fragment : reading.fragments) {
    reading.fragmentStart = fragment.start;
    reading.fragmentDataEnd = fragment.start;
    ReadContainer(context, fragment);
  }
  for (auto& [track, fragmented] : reading.tracks) {
    MediaRecord& media = *track->media;
    Check(media.samples.consistent(static_cast<uint32_t>(media.descriptions.size())), invalidSampleTable);
    media.samples.index();
    media.duration = std::max(media.duration, media.samples.duration());
    if (fragmented.start > 0) StartLater(*track, fragmented.start);
  }
}

// A track fragment: its header comes first and names the track.
void ReadTrackFragment(Context& context, const Atom& atom) {
  FragmentReading& reading = context.fragments;
  reading.track = nullptr;
  ReadContainer(context, atom);
  reading.track = nullptr;
}

void ReadTrackFragmentHeader(Context& context, const Atom& atom) {
  const std::string bytes = Load(context, atom);
  PayloadReader in(bytes);
  FragmentReading& reading = context.fragments;
  const Versioned header = VersionAndFlags(in);
  const uint32_t id = in.u32();
  reading.track = TrackWithID(context.movie, id);
  const auto known = reading.defaults.find(id);
  FragmentDefaults defaults = known != reading.defaults.end() ? known->second : FragmentDefaults();
  // Without a base of its own, a track fragment's data start at its movie fragment (the first
  // one's, or every one's when the header says so) or else after the data before them.
  reading.baseOffset = (header.flags & kBaseIsFragment) != 0 ? reading.fragmentStart : reading.fragmentDataEnd;
  if ((header.flags & kBaseDataOffset) != 0) reading.baseOffset = in.u64();
  if ((header.flags & kDescriptionIndex) != 0) defaults.descriptionIndex = in.u32();
  if ((header.flags & kDefaultDuration) != 0) defaults.duration = in.u32();
  if ((header.flags & kDefaultSize) != 0) defaults.size = in.u32();
  if ((header.flags & kDefaultFlags) != 0) defaults.flags = in.u32();
  reading.trackDefaults = defaults;
  reading.nextData = reading.baseOffset;
}

// Where the track fragment's samples start in decode time: later than the samples before
// them is a pause, which the last of those lasts; earlier is taken as no pause.
void ReadTrackFragmentDecodeTime(Context& context, const Atom& atom) {
  TrackRecord* track = context.fragments.track;
  if (track == nullptr) return;
  const std::string bytes = Load(context, atom);
  PayloadReader in(bytes);
  const Versioned header = VersionAndFlags(in);
  const uint64_t time = TimeField(in, header.version);
  Check(time <= 0x7FFFFFFFFFFFull, invalidDuration);
  FragmentedTrack& fragmented = Fragmented(context, *track);
  const auto start = static_cast<int64_t>(time);
  if (start <= fragmented.decodeEnd) return;
  SampleTable& samples = track->media->samples;
  if (samples.sampleCount == 0) {
    fragmented.start = start;
  } else {
    Check(samples.lengthenLastSample(start - fragmented.decodeEnd), invalidSampleTable);
  }
  fragmented.decodeEnd = start;
}

void ReadTrackRun(Context& context, const Atom& atom) {
  FragmentReading& reading = context.fragments;
  TrackRecord* track = reading.track;
  if (track == nullptr) return;
  const std::string bytes = Load(context, atom);
  PayloadReader in(bytes);
  const Versioned header = VersionAndFlags(in);
  const uint32_t flags = header.flags;
  size_t entrySize = 0;
  for (uint32_t field : {kSampleDuration, kSampleSize, kSampleFlags, kSampleCompositionOffset}) {
    entrySize += (flags & field) != 0 ? 4 : 0;
  }
  const uint32_t count = in.u32();
  const int32_t dataOffset = (flags & kDataOffset) != 0 ? static_cast<int32_t>(in.u32()) : 0;
  const uint32_t firstFlags = (flags & kFirstSampleFlags) != 0 ? in.u32() : reading.trackDefaults.flags;
  // Every sample has its entry, and its bytes in the file: no run claims more than either.
  Check(entrySize == 0 || count <= in.remaining() / entrySize, invalidMovie);
  const uint64_t sourceSize = context.source.size();
  const int64_t start = (flags & kDataOffset) != 0 ? static_cast<int64_t>(reading.baseOffset) + dataOffset
                                                   : static_cast<int64_t>(reading.nextData);
  Check(start >= 0 && static_cast<uint64_t>(start) <= sourceSize && count <= sourceSize, invalidSampleTable);
  SampleTable& samples = track->media->samples;
  Check(samples.sampleCount + uint64_t(count) <= kMostSamples, invalidSampleTable);
  FragmentedTrack& fragmented = Fragmented(context, *track);

  // Samples whose bytes are not all in the file (one still being written, or cut) end the run.
  uint64_t end = static_cast<uint64_t>(start);
  uint32_t kept = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t duration = (flags & kSampleDuration) != 0 ? in.u32() : reading.trackDefaults.duration;
    const uint32_t size = (flags & kSampleSize) != 0 ? in.u32() : reading.trackDefaults.size;
    uint32_t sampleFlags = (flags & kSampleFlags) != 0 ? in.u32() : reading.trackDefaults.flags;
    if (i == 0 && (flags & kFirstSampleFlags) != 0) sampleFlags = firstFlags;
    const auto offset = (flags & kSampleCompositionOffset) != 0 ? static_cast<int32_t>(in.u32()) : 0;
    Check(duration <= 0x7FFFFFFF, invalidSampleTable);
    if (size > sourceSize - end) break;
    end += size;
    samples.appendSamples(1, size, static_cast<int32_t>(duration), offset, (sampleFlags & kNonSyncSample) == 0);
    fragmented.decodeEnd += duration;
    ++kept;
  }
  samples.appendChunkOf(static_cast<uint64_t>(start), kept, reading.trackDefaults.descriptionIndex);
  reading.nextData = end;
  reading.fragmentDataEnd = end;
}

}  // namespace qtimpl
