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

// The movie atom. Samples stay where the movie's data references say, except that the
// movie's own file, when it has one, is named by an alias (so that the atom can stand
// alone); `chunkOffsets` (per track) replaces each media's chunk offsets and makes every
// data reference the file's own.
std::string MovieAtom(const MovieRecord& movie, const std::vector<std::vector<uint64_t>>* chunkOffsets = nullptr);

// A user data list as a movie file stores it: a 'udta' atom of its items.
std::string UserDataAtomBytes(const UserDataList& list);
// The items of a 'udta' atom's payload, appended to the list; fails with `malformed` when
// an item does not fit in it.
void ReadUserDataItems(const std::string& payload, UserDataList& list, OSErr malformed);

// A movie file holding everything: the file type, every sample in one media data atom,
// and the movie atom.
std::string FlattenedMovie(MovieRecord& movie);

}  // namespace qtimpl
