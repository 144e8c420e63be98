// The objects that stand for a track of a host movie, QTTrackKZV and QTChapterTrackKZV:
// made for a track, and the track, media and handler they reach.
#pragma once

#include <qt/helpers.h>

#include "track_fields.h"

inline Track TrackOf(const TrackFields* fields) { return reinterpret_cast<Track>(fields->trackHandle); }
inline Track TrackOf(REALobject object) { return TrackOf(TrackData(object)); }

// A new QTTrackKZV (or QTChapterTrackKZV) for the track of the host movie, which it keeps
// locked; nil for no track (or no movie) or when the host makes no object.
REALobject NewTrackObject(Track track, REALmovie movie);
REALobject NewChapterTrackObject(Track track, REALmovie movie);

// The track's media and its handler; nil without track, media or handler.
Media MediaOf(REALobject object);
MediaHandler HandlerOf(REALobject object);

// The chapter track of a movie: the "chap" reference 1 of its first enabled track that has
// one; nil when none has.
Track ChapterTrackOfMovie(Movie movie);

constexpr OSType kChapterReference = FOUR_CHAR_CODE("chap");

// A host Color (0x00RRGGBB) as a QuickTime colour of three 16-bit channels, and back.
RGBColor RGBColorOf(int32_t color);
int32_t ColorOf(const RGBColor& color);
