// Tracks copied into another movie: their settings, user data and media go with them, the
// media's samples read where they are (a reference to the movie's own file becomes an
// alias of that file); references to other tracks stay behind.
#pragma once

#include <memory>
#include <vector>

#include "toolbox/model.h"

namespace qtimpl {

std::unique_ptr<TrackRecord> CopyOfTrack(TrackRecord& track, std::vector<Edit> edits, uint32_t id);
// The ID the movie's next new track gets.
uint32_t NextTrackID(const MovieRecord& movie);

}  // namespace qtimpl
