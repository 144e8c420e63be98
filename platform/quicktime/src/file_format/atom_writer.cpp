// Writing a movie's structure: the movie atom from the toolbox's objects, and whole
// movie files with their samples.
#include <algorithm>
#include <cstring>

#include "file_format/atom_bytes.h"
#include "file_format/atoms.h"
#include "file_format/composition_offsets.h"
#include "file_format/sample_descriptions.h"
#include "files/files.h"
#include "library.h"
#include "toolbox/media_types.h"

namespace qtimpl {

namespace {

constexpr uint32_t kSelfContained = 1;

void Matrix(AtomBuilder& out, const qtimpl::Matrix& matrix) {
  for (int32_t value : matrix) out.u32(static_cast<uint32_t>(value));
}

// None for an empty list.
void UserDataAtom(AtomBuilder& out, const UserDataList& list) {
  if (!list.items.empty()) out.bytes(UserDataAtomBytes(list));
}

void MovieHeader(AtomBuilder& out, const MovieRecord& movie) {
  const size_t atom = out.begin(FOUR_CHAR_CODE("mvhd"));
  out.u32(0);
  out.u32(movie.creationTime);
  out.u32(movie.modificationTime);
  out.u32(static_cast<uint32_t>(movie.timeScale));
  out.u32(static_cast<uint32_t>(std::min<int64_t>(movie.duration(), 0x7FFFFFFF)));
  out.u32(static_cast<uint32_t>(movie.preferredRate));
  out.u16(static_cast<uint16_t>(movie.preferredVolume));
  out.zeros(10);
  Matrix(out, movie.matrix);
  for (int32_t value : {movie.previewTime, movie.previewDuration, movie.posterTime, movie.selectionTime,
                        movie.selectionDuration, movie.currentTime}) {
    out.u32(static_cast<uint32_t>(value));
  }
  out.u32(movie.nextTrackID);
  out.end(atom);
}

void TrackHeader(AtomBuilder& out, const TrackRecord& track) {
  const size_t atom = out.begin(FOUR_CHAR_CODE("tkhd"));
  out.u32((track.enabled ? 1u : 0u) | 2u | 4u);  // enabled, in the movie, in its preview
  out.u32(track.creationTime);
  out.u32(track.modificationTime);
  out.u32(track.id);
  out.u32(0);
  out.u32(static_cast<uint32_t>(std::min<int64_t>(track.duration(), 0x7FFFFFFF)));
  out.zeros(8);
  out.u16(static_cast<uint16_t>(track.layer));
  out.u16(static_cast<uint16_t>(track.alternateGroup));
  out.u16(static_cast<uint16_t>(track.volume));
  out.u16(0);
  Matrix(out, track.matrix);
  out.u32(static_cast<uint32_t>(track.width));
  out.u32(static_cast<uint32_t>(track.height));
  out.end(atom);
}

void EditsAndReferences(AtomBuilder& out, const TrackRecord& track) {
  if (!track.edits.empty()) {
    const size_t edts = out.begin(FOUR_CHAR_CODE("edts"));
    const size_t elst = out.begin(FOUR_CHAR_CODE("elst"));
    out.u32(0);
    out.u32(static_cast<uint32_t>(track.edits.size()));
    for (const Edit& edit : track.edits) {
      out.u32(static_cast<uint32_t>(edit.trackDuration));
      out.u32(static_cast<uint32_t>(edit.mediaTime));
      out.u32(static_cast<uint32_t>(edit.rate));
    }
    out.end(elst);
    out.end(edts);
  }
  if (!track.references.empty()) {
    const size_t tref = out.begin(FOUR_CHAR_CODE("tref"));
    for (const TrackReference& references : track.references) {
      const size_t atom = out.begin(references.type);
      for (uint32_t id : references.trackIDs) out.u32(id);
      out.end(atom);
    }
    out.end(tref);
  }
}

void Handler(AtomBuilder& out, OSType componentType, OSType subtype, const std::string& name) {
  const size_t atom = out.begin(FOUR_CHAR_CODE("hdlr"));
  out.u32(0);
  out.u32(componentType);
  out.u32(subtype);
  out.u32(FOUR_CHAR_CODE("appl"));
  out.u32(0);
  out.u32(0);
  const std::string cut = name.substr(0, 255);
  out.u8(static_cast<uint8_t>(cut.size()));
  out.bytes(cut);
  out.end(atom);
}

// The media information header its kind of media has.
void MediaInformationHeader(AtomBuilder& out, OSType type) {
  if (type == FOUR_CHAR_CODE("vide")) {
    const size_t atom = out.begin(FOUR_CHAR_CODE("vmhd"));
    out.u32(1);
    out.zeros(8);
    out.end(atom);
  } else if (type == FOUR_CHAR_CODE("soun")) {
    const size_t atom = out.begin(FOUR_CHAR_CODE("smhd"));
    out.u32(0);
    out.zeros(4);
    out.end(atom);
  } else {
    const size_t gmhd = out.begin(FOUR_CHAR_CODE("gmhd"));
    const size_t gmin = out.begin(FOUR_CHAR_CODE("gmin"));
    out.u32(0);
    out.u16(0x40);
    out.zeros(6);
    out.u16(0);
    out.u16(0);
    out.end(gmin);
    out.end(gmhd);
  }
}

void DataReferences(AtomBuilder& out, const MediaRecord& media, const MovieRecord& movie, bool flattened) {
  const size_t dinf = out.begin(FOUR_CHAR_CODE("dinf"));
  const size_t dref = out.begin(FOUR_CHAR_CODE("dref"));
  out.u32(0);
  const std::string ownFile = movie.defaultSource ? movie.defaultSource->path() : std::string();
  const size_t count = flattened ? 1 : media.dataReferences.size();
  out.u32(static_cast<uint32_t>(count));
  for (size_t i = 0; i < count; ++i) {
    const DataReference* reference = flattened ? nullptr : &media.dataReferences[i];
    if (reference == nullptr || (reference->data.empty() && ownFile.empty())) {
      const size_t atom = out.begin(FOUR_CHAR_CODE("alis"));
      out.u32(kSelfContained);
      out.end(atom);
    } else {
      const bool own = reference->data.empty();
      const size_t atom = out.begin(own ? FOUR_CHAR_CODE("alis") : reference->type);
      out.u32(0);
      out.bytes(own ? AliasOf(ownFile) : reference->data);
      out.end(atom);
    }
  }
  out.end(dref);
  out.end(dinf);
}

void SampleTableAtom(AtomBuilder& out, const MediaRecord& media, const std::vector<uint64_t>& offsets) {
  const SampleTable& table = media.samples;
  const size_t stbl = out.begin(FOUR_CHAR_CODE("stbl"));

  const size_t stsd = out.begin(FOUR_CHAR_CODE("stsd"));
  out.u32(0);
  out.u32(static_cast<uint32_t>(media.descriptions.size()));
  for (const std::string& description : media.descriptions) out.bytes(FileDescription(media.type, description));
  out.end(stsd);

  const size_t stts = out.begin(FOUR_CHAR_CODE("stts"));
  out.u32(0);
  out.u32(static_cast<uint32_t>(table.times.size()));
  for (const TimeRun& run : table.times) {
    out.u32(run.count);
    out.u32(static_cast<uint32_t>(run.duration));
  }
  out.end(stts);
  CompositionOffsetAtoms(out, table);

  if (table.syncTable) {
    const size_t stss = out.begin(FOUR_CHAR_CODE("stss"));
    out.u32(0);
    out.u32(static_cast<uint32_t>(table.syncSamples.size()));
    for (uint32_t sample : table.syncSamples) out.u32(sample);
    out.end(stss);
  }

  const size_t stsc = out.begin(FOUR_CHAR_CODE("stsc"));
  out.u32(0);
  out.u32(static_cast<uint32_t>(table.chunks.size()));
  for (const ChunkRun& run : table.chunks) {
    out.u32(run.firstChunk);
    out.u32(run.samplesPerChunk);
    out.u32(run.descriptionIndex);
  }
  out.end(stsc);

  const size_t stsz = out.begin(FOUR_CHAR_CODE("stsz"));
  out.u32(0);
  out.u32(table.constantSize);
  out.u32(table.sampleCount);
  if (table.constantSize == 0) {
    for (uint32_t size : table.sizes) out.u32(size);
  }
  out.end(stsz);

  const bool wide = std::any_of(offsets.begin(), offsets.end(), [](uint64_t offset) { return offset > 0xFFFFFFFFu; });
  const size_t stco = out.begin(wide ? FOUR_CHAR_CODE("co64") : FOUR_CHAR_CODE("stco"));
  out.u32(0);
  out.u32(static_cast<uint32_t>(offsets.size()));
  for (uint64_t offset : offsets) wide ? out.u64(offset) : out.u32(static_cast<uint32_t>(offset));
  out.end(stco);

  out.end(stbl);
}

void MediaAtom(AtomBuilder& out, const MediaRecord& media, const MovieRecord& movie,
               const std::vector<uint64_t>& offsets, bool flattened) {
  const size_t mdia = out.begin(FOUR_CHAR_CODE("mdia"));
  const size_t mdhd = out.begin(FOUR_CHAR_CODE("mdhd"));
  out.u32(0);
  out.u32(media.creationTime);
  out.u32(media.modificationTime);
  out.u32(static_cast<uint32_t>(media.timeScale));
  out.u32(static_cast<uint32_t>(std::min<int64_t>(media.duration, 0xFFFFFFFF)));
  out.u16(media.language);
  out.u16(media.quality);
  out.end(mdhd);
  const MediaType* known = FindMediaType(media.type);
  Handler(out, FOUR_CHAR_CODE("mhlr"), media.type,
          !media.handlerName.empty() ? media.handlerName : known != nullptr ? known->handlerName : "");
  const size_t minf = out.begin(FOUR_CHAR_CODE("minf"));
  MediaInformationHeader(out, media.type);
  Handler(out, FOUR_CHAR_CODE("dhlr"), FOUR_CHAR_CODE("alis"), "Apple Alias Data Handler");
  DataReferences(out, media, movie, flattened);
  SampleTableAtom(out, media, offsets);
  out.end(minf);
  UserDataAtom(out, media.userData);
  out.end(mdia);
}

}  // namespace

std::string MovieAtom(const MovieRecord& movie, const std::vector<std::vector<uint64_t>>* chunkOffsets) {
  AtomBuilder out;
  const size_t moov = out.begin(FOUR_CHAR_CODE("moov"));
  MovieHeader(out, movie);
  for (size_t i = 0; i < movie.tracks.size(); ++i) {
    const TrackRecord& track = *movie.tracks[i];
    const size_t trak = out.begin(FOUR_CHAR_CODE("trak"));
    TrackHeader(out, track);
    EditsAndReferences(out, track);
    const std::vector<uint64_t>& offsets =
        chunkOffsets != nullptr ? (*chunkOffsets)[i] : track.media->samples.chunkOffsets;
    MediaAtom(out, *track.media, movie, offsets, chunkOffsets != nullptr);
    UserDataAtom(out, track.userData);
    out.end(trak);
  }
  UserDataAtom(out, movie.userData);
  out.bytes(movie.metadata);
  out.end(moov);
  return out.out;
}

// ftyp, then mdat with every track's chunks one after the other, then moov.
std::string FlattenedMovie(MovieRecord& movie) {
  AtomBuilder out;
  const size_t ftyp = out.begin(FOUR_CHAR_CODE("ftyp"));
  out.u32(FOUR_CHAR_CODE("qt  "));
  out.u32(0x20050300);
  out.u32(FOUR_CHAR_CODE("qt  "));
  out.end(ftyp);
  const size_t mdat = out.begin(FOUR_CHAR_CODE("mdat"));
  std::vector<std::vector<uint64_t>> offsets;
  for (auto& track : movie.tracks) {
    MediaRecord& media = *track->media;
    const SampleTable& table = media.samples;
    std::vector<uint64_t>& chunks = offsets.emplace_back();
    for (uint32_t sample = 1; sample <= table.sampleCount;) {
      const auto where = table.locate(sample);
      Check(where.has_value(), invalidSampleTable);
      const uint64_t bytes = table.bytesOf(where->firstSampleOfChunk, where->lastSampleOfChunk);
      int16_t dataRefIndex = 1;
      const std::string& description = media.descriptions[where->descriptionIndex - 1];
      if (description.size() >= 16) std::memcpy(&dataRefIndex, description.data() + 14, 2);
      const ByteSource& source = SourceOf(media, static_cast<uint16_t>(dataRefIndex));
      Check(bytes <= 0x40000000, memFullErr);
      std::string chunk(static_cast<size_t>(bytes), '\0');
      Check(source.read(where->offset, chunk.data(), chunk.size()), couldNotResolveDataRef);
      chunks.push_back(out.out.size());
      out.bytes(chunk);
      sample = where->lastSampleOfChunk + 1;
    }
  }
  Check(out.out.size() - mdat <= 0xFFFFFFFFu, memFullErr);
  out.end(mdat);
  out.bytes(MovieAtom(movie, &offsets));
  return out.out;
}

}  // namespace qtimpl
