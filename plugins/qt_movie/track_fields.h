// The instance data of QTTrackKZV and its subclass QTChapterTrackKZV: the movie object
// (locked while the track object holds it), the last result code and the QuickTime track.
// Only the host's types: the registration tables see none of QuickTime's.
#pragma once

#include <rb/plugin.h>

#include <cstddef>
#include <cstdint>

struct TrackFields {
  REALmovie movie;      // 0
  int32_t lastError;    // 4
  int32_t trackHandle;  // 8: the Track, 0 for none
};
static_assert(sizeof(TrackFields) == 12, "QTTrackKZV instance data");
static_assert(offsetof(TrackFields, lastError) == 4 && offsetof(TrackFields, trackHandle) == 8,
              "the track's properties, read and written by the host");

extern REALclassDefinition gTrackClass;
extern REALclassDefinition gChapterTrackClass;

inline TrackFields* TrackData(REALobject object) { return ClassData<TrackFields>(object, gTrackClass); }
