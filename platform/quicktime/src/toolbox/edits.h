// Edit lists as the movie's edits work on them: a track's edits in the movie's time scale,
// with a stretch of the track's time cut out of them or taken from them.
#pragma once

#include <cstdint>
#include <vector>

#include "toolbox/model.h"

namespace qtimpl {

// The track's edits; the whole media once where it has none.
std::vector<Edit> EditsOf(const TrackRecord& track);
// The edits without the stretch [from, to) of the track's time: what followed it moves up.
std::vector<Edit> EditsWithout(const TrackRecord& track, int64_t from, int64_t to);
// The edits that show the stretch [from, to) of the track's time, from its start; none
// when the stretch shows nothing of the media.
std::vector<Edit> EditsWithin(const TrackRecord& track, int64_t from, int64_t to);
// The edits with an empty stretch of `length` put in at `at` of the track's time, so that
// what was shown from there on is shown that much later. Edits that end before `at` are
// left as they are.
std::vector<Edit> EditsWithGap(const TrackRecord& track, const std::vector<Edit>& edits, int64_t at, int64_t length);
// The edits with `edit` put in at `at` of the track's time: what followed moves back. Past
// the track's end (or at -1), after an empty edit up to `at` (at its end for -1).
std::vector<Edit> EditsWithInserted(const TrackRecord& track, int64_t at, const Edit& edit);
// The media time `offset` into the edit shows (in the movie's time scale).
int64_t MediaTimeInto(const Edit& edit, int64_t offset, int32_t movieScale, int32_t mediaScale);

}  // namespace qtimpl
