// A movie's structure as a movie file holds it: atoms (moov, trak, mdia, stbl, udta, ...)
// read into the movie toolbox's objects and written back from them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "toolbox/model.h"

namespace qtimpl {

// Whether the bytes hold a movie atom among their top-level atoms.
bool HasMovieAtom(const ByteSource& source);

// The movie of a movie file (its first movie atom), reading samples from `source`; fails
// with noMovieFound, invalidMovie, invalidTrack, invalidMedia, invalidSampleTable, ...
std::unique_ptr<MovieRecord> ReadMovie(std::shared_ptr<ByteSource> source);
// The movie of a movie atom alone (PutMovieIntoHandle's bytes).
std::unique_ptr<MovieRecord> ReadMovieAtomBytes(const std::string& bytes);

// How a file being written lays out one track's samples: its chunks, as runs, and where
// each chunk starts in the file.
struct ChunkLayout {
  std::vector<ChunkRun> chunks;
  std::vector<uint64_t> offsets;
};

// A user data list as a movie file stores it: a 'udta' atom of its items.
std::string UserDataAtomBytes(const UserDataList& list);
// The items of a 'udta' atom's payload, appended to the list; fails with `malformed` when
// an item does not fit in it.
void ReadUserDataItems(const std::string& payload, UserDataList& list, OSErr malformed);

// The movie atom of a reference movie: samples stay where the movie's data references say;
// the movie's own file, when it has one, is named by an alias, so that the atom can stand
// alone.
std::string MovieAtom(const MovieRecord& movie);
// The movie atom of a file that holds every sample itself: the tracks given, in their
// order, each laid out as the layout at its place says. References to other tracks are
// left out, and the movie lasts as long as the tracks given.
std::string SelfContainedMovieAtom(const MovieRecord& movie, const std::vector<const TrackRecord*>& tracks,
                                   const std::vector<ChunkLayout>& layouts);

}  // namespace qtimpl
