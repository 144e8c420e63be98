// What the readers of a movie file's atoms share: the atom being read, the context of the
// reading (the movie, track and media being filled, what the movie's fragments need), and
// the generic steps (an atom's payload, its version and flags, its children). The atom
// table and its loop are in atom_reader.cpp; readers of each concern are declared here.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "file_format/atom_bytes.h"
#include "toolbox/model.h"

namespace qtimpl {

constexpr OSType kFile = 0;  // the parent of top-level atoms

struct Atom {
  OSType type;
  OSType parent;
  uint64_t start;    // where its header starts
  uint64_t payload;  // where its payload starts
  uint64_t size;     // bytes of payload
};

// What the movie extends atom gives each track's fragments, unless a fragment says otherwise.
struct FragmentDefaults {
  uint32_t descriptionIndex = 1;
  uint32_t duration = 0;
  uint32_t size = 0;
  uint32_t flags = 0;
};

// The samples fragments append to a track: where its decode times have come to, and the
// decode time of its first sample when a fragment starts it later than 0.
struct FragmentedTrack {
  int64_t decodeEnd = 0;
  int64_t start = 0;
};

struct FragmentReading {
  std::map<uint32_t, FragmentDefaults> defaults;  // by track ID
  std::vector<Atom> fragments;                    // the movie fragments, read once the movie is
  std::map<TrackRecord*, FragmentedTrack> tracks;
  // The movie fragment being read, the track fragment in it and where its runs' data are.
  uint64_t fragmentStart = 0;
  uint64_t fragmentDataEnd = 0;  // the end of the data of the fragment's last run
  TrackRecord* track = nullptr;  // null: a track the movie lacks, whose samples are skipped
  FragmentDefaults trackDefaults;
  uint64_t baseOffset = 0;
  uint64_t nextData = 0;  // where a run that gives no data offset starts
};

struct Context {
  Context(const ByteSource& source, MovieRecord& movie) : source(source), movie(movie) {}
  const ByteSource& source;
  MovieRecord& movie;
  TrackRecord* track = nullptr;
  MediaRecord* media = nullptr;
  std::vector<std::string> descriptions;  // of the media being read, as the file has them
  bool sawMovie = false;
  bool sawMovieHeader = false;
  bool sawTrackHeader = false;
  bool sawMediaHeader = false;
  int depth = 0;
  FragmentReading fragments;
};

using AtomRead = void (*)(Context&, const Atom&);

// The payload of a leaf atom; fails with invalidMovie when it is too large or not all there.
std::string Load(const Context& context, const Atom& atom);

// The version byte and flags that start most atoms.
struct Versioned {
  uint8_t version;
  uint32_t flags;
};
Versioned VersionAndFlags(PayloadReader& in);
// A time or duration: 32 bits in version 0, 64 in version 1.
uint64_t TimeField(PayloadReader& in, uint8_t version);

// The children of an atom (or of the file, parent kFile), each read through the atom table.
void ReadChildren(Context& context, OSType parent, uint64_t begin, uint64_t end);
void ReadContainer(Context& context, const Atom& atom);

// Composition offsets ('ctts' in 'stbl').
void ReadCompositionOffsets(Context& context, const Atom& atom);

// Movie fragments: the defaults of 'trex' in 'mvex'; 'moof' at the top level, noted and read
// once the movie is; 'traf' in it with 'tfhd', 'tfdt' and 'trun'.
void ReadTrackExtends(Context& context, const Atom& atom);
void NoteMovieFragment(Context& context, const Atom& atom);
void ReadTrackFragment(Context& context, const Atom& atom);
void ReadTrackFragmentHeader(Context& context, const Atom& atom);
void ReadTrackFragmentDecodeTime(Context& context, const Atom& atom);
void ReadTrackRun(Context& context, const Atom& atom);
// The fragments noted, their samples appended to their tracks' sample tables.
void ReadFragments(Context& context);

}  // namespace qtimpl
