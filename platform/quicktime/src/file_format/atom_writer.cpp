// Writing a movie's structure: the movie atom from the toolbox's objects, of a reference
// movie or of a self-contained file laid out by its writer (flattening.h).
#include <algorithm>
#include <cstring>
#include <set>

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

void MovieHeader(AtomBuilder& out, const MovieRecord& movie, int64_t duration) {
  const size_t atom = out.begin(FOUR_CHAR_CODE("mvhd"));
  out.u32(0);
  out.u32(movie.creationTime);
  out.u32(movie.modificationTime);
  out.u32(static_cast<uint32_t>(movie.timeScale));
  out.u32(static_cast<uint32_t>(std::min<int64_t>(duration, 0x7FFFFFFF)));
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

// References to tracks the file does not hold are left out.
void EditsAndReferences(AtomBuilder& out, const TrackRecord& track, const std::set<uint32_t>& written) {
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
  const auto heldIn = [&](const TrackReference& references) {
    return std::any_of(references.trackIDs.begin(), references.trackIDs.end(),
                       [&](uint32_t id) { return written.count(id) != 0; });
  };
  if (std::any_of(track.references.begin(), track.references.end(), heldIn)) {
    const size_t tref = out.begin(FOUR_CHAR_CODE("tref"));
    for (const TrackReference& references : track.references) {
      if (!heldIn(references)) continue;
      const size_t atom = out.begin(references.type);
      for (uint32_t id : references.trackIDs) {
        if (written.count(id) != 0) out.u32(id);
      }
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

// A time code media's text: font, face, size and colours, then the font's name (none).
void TimeCodeInformation(AtomBuilder& out, const TCTextOptions& text) {
  const size_t tmcd = out.begin(FOUR_CHAR_CODE("tmcd"));
  const size_t tcmi = out.begin(FOUR_CHAR_CODE("tcmi"));
  out.u32(0);
  out.u16(static_cast<uint16_t>(text.txFont));
  out.u16(static_cast<uint16_t>(text.txFace));
  out.u16(static_cast<uint16_t>(text.txSize));
  out.u16(0);
  for (const RGBColor& color : {text.foreColor, text.backColor}) {
    out.u16(color.red);
    out.u16(color.green);
    out.u16(color.blue);
  }
  out.u8(0);
  out.end(tcmi);
  out.end(tmcd);
}

// The media information header its kind of media has.
void MediaInformationHeader(AtomBuilder& out, const MediaRecord& media) {
  const OSType type = media.type;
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
    if (type == FOUR_CHAR_CODE("tmcd")) TimeCodeInformation(out, media.timeCode.text);
    out.end(gmhd);
  }
}

// A self-contained file has one data reference, the file itself. A reference movie names
// the movie's own file by an alias, so that the atom can stand alone; samples of a movie
// in memory get a data reference no file resolves (a nil handle), never the file's own.
void DataReferences(AtomBuilder& out, const MediaRecord& media, const MovieRecord& movie, bool selfContained) {
  const size_t dinf = out.begin(FOUR_CHAR_CODE("dinf"));
  const size_t dref = out.begin(FOUR_CHAR_CODE("dref"));
  out.u32(0);
  const std::string ownFile = movie.defaultSource ? movie.defaultSource->path() : std::string();
  const size_t count = selfContained ? 1 : media.dataReferences.size();
  out.u32(static_cast<uint32_t>(count));
  for (size_t i = 0; i < count; ++i) {
    const DataReference* reference = selfContained ? nullptr : &media.dataReferences[i];
    if (reference == nullptr) {
      const size_t atom = out.begin(FOUR_CHAR_CODE("alis"));
      out.u32(kSelfContained);
      out.end(atom);
    } else if (!reference->data.empty()) {
      const size_t atom = out.begin(reference->type);
      out.u32(0);
      out.bytes(reference->data);
      out.end(atom);
    } else if (!ownFile.empty()) {
      const size_t atom = out.begin(FOUR_CHAR_CODE("alis"));
      out.u32(0);
      out.bytes(AliasOf(ownFile));
      out.end(atom);
    } else {
      const size_t atom = out.begin(FOUR_CHAR_CODE("hndl"));
      out.u32(0);
      out.zeros(sizeof(Handle));
      out.end(atom);
    }
  }
  out.end(dref);
  out.end(dinf);
}

// The file's own samples, or those a reference movie leads to: each description's data
// reference is the file's one in a self-contained file.
void SampleTableAtom(AtomBuilder& out, const MediaRecord& media, const std::vector<ChunkRun>& chunks,
                     const std::vector<uint64_t>& offsets, bool selfContained) {
  const SampleTable& table = media.samples;
  const size_t stbl = out.begin(FOUR_CHAR_CODE("stbl"));

  const size_t stsd = out.begin(FOUR_CHAR_CODE("stsd"));
  out.u32(0);
  out.u32(static_cast<uint32_t>(media.descriptions.size()));
  for (std::string description : media.descriptions) {
    if (selfContained && description.size() >= sizeof(SampleDescription)) {
      const int16_t fileItself = 1;
      std::memcpy(&description[offsetof(SampleDescription, dataRefIndex)], &fileItself, sizeof fileItself);
    }
    out.bytes(FileDescription(media.type, description));
  }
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
  out.u32(static_cast<uint32_t>(chunks.size()));
  for (const ChunkRun& run : chunks) {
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

// `layout`: where a self-contained file holds the samples; null for a reference movie.
void MediaAtom(AtomBuilder& out, const MediaRecord& media, const MovieRecord& movie, const ChunkLayout* layout) {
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
  MediaInformationHeader(out, media);
  Handler(out, FOUR_CHAR_CODE("dhlr"), FOUR_CHAR_CODE("alis"), "Apple Alias Data Handler");
  DataReferences(out, media, movie, layout != nullptr);
  if (layout != nullptr) {
    SampleTableAtom(out, media, layout->chunks, layout->offsets, true);
  } else {
    SampleTableAtom(out, media, media.samples.chunks, media.samples.chunkOffsets, false);
  }
  out.end(minf);
  UserDataAtom(out, media.userData);
  out.end(mdia);
}

// The tracks in their order, each laid out as `layouts` says at its place (none: as the
// movie's data references say).
std::string MovieAtomOf(const MovieRecord& movie, const std::vector<const TrackRecord*>& tracks,
                        const std::vector<ChunkLayout>* layouts) {
  std::set<uint32_t> written;
  int64_t duration = 0;
  for (const TrackRecord* track : tracks) {
    written.insert(track->id);
    duration = std::max(duration, track->duration());
  }
  AtomBuilder out;
  const size_t moov = out.begin(FOUR_CHAR_CODE("moov"));
  MovieHeader(out, movie, duration);
  for (size_t i = 0; i < tracks.size(); ++i) {
    const TrackRecord& track = *tracks[i];
    const size_t trak = out.begin(FOUR_CHAR_CODE("trak"));
    TrackHeader(out, track);
    EditsAndReferences(out, track, written);
    MediaAtom(out, *track.media, movie, layouts != nullptr ? &(*layouts)[i] : nullptr);
    UserDataAtom(out, track.userData);
    out.bytes(track.metadata);
    out.end(trak);
  }
  UserDataAtom(out, movie.userData);
  out.bytes(movie.metadata);
  out.end(moov);
  return out.out;
}

}  // namespace

std::string MovieAtom(const MovieRecord& movie) {
  std::vector<const TrackRecord*> tracks;
  for (const auto& track : movie.tracks) tracks.push_back(track.get());
  return MovieAtomOf(movie, tracks, nullptr);
}

std::string SelfContainedMovieAtom(const MovieRecord& movie, const std::vector<const TrackRecord*>& tracks,
                                   const std::vector<ChunkLayout>& layouts) {
  Check(layouts.size() == tracks.size(), paramErr);
  return MovieAtomOf(movie, tracks, &layouts);
}

}  // namespace qtimpl
