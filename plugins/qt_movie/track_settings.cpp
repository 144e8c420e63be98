// What QTTrackKZV reads and sets of its track: times, the next interesting time, offset,
// layer, enabling, dimensions, volume and matrix, and clones into other movies. Without
// track each answers 0, false or nil and sets nothing.
#include <qt/helpers.h>

#include "track_functions.h"
#include "track_objects.h"

namespace {

// The next media sample from `time`, written into both outputs (left as they were where
// QuickTime writes nothing); an edge at `time` counts when `edgeOK`.
RBBoolean NextSampleTime(REALobject object, int32_t* time, int32_t* duration, bool edgeOK, Fixed rate) {
  TrackFields* fields = TrackData(object);
  fields->lastError = -1;
  const Track track = TrackOf(fields);
  if (track == nullptr) return false;
  const short flags = nextTimeMediaSample | (edgeOK ? nextTimeEdgeOK : 0);
  TimeValue interesting = *time;
  TimeValue interestingDuration = *duration;
  GetTrackNextInterestingTime(track, flags, *time, rate, &interesting, &interestingDuration);
  *time = interesting;
  *duration = interestingDuration;
  fields->lastError = GetMoviesError();
  return true;
}

template <typename Result, typename Get>
Result OfTrack(REALobject object, Get get) {
  const Track track = TrackOf(object);
  return track != nullptr ? static_cast<Result>(get(track)) : Result();
}

Fixed DimensionsOf(Track track, bool height) {
  Fixed width = 0, tall = 0;
  GetTrackDimensions(track, &width, &tall);
  return height ? tall : width;
}

}  // namespace

RBBoolean TrackNextInterestingTime(REALobject track, int32_t* time, int32_t* duration) {
  return NextSampleTime(track, time, duration, *time >= 0, 0x10000);
}

RBBoolean TrackNextInterestingTimeAtRate(REALobject track, int32_t* time, int32_t* duration, double rate) {
  return NextSampleTime(track, time, duration, *time == 0, TruncatedToInt32(rate * 0x10000));
}

int32_t TrackDuration(REALobject track) { return OfTrack<int32_t>(track, GetTrackDuration); }

int32_t TrackTimeOffset(REALobject track) { return OfTrack<int32_t>(track, GetTrackOffset); }

void SetTrackTimeOffset(REALobject object, int32_t offset) {
  if (const Track track = TrackOf(object)) SetTrackOffset(track, offset);
}

int32_t TrackLayer(REALobject track) { return OfTrack<int32_t>(track, GetTrackLayer); }

void SetTrackLayerTo(REALobject object, int32_t layer) {
  if (const Track track = TrackOf(object)) SetTrackLayer(track, static_cast<short>(layer));
}

int32_t TrackCreationTime(REALobject track) { return OfTrack<int32_t>(track, GetTrackCreationTime); }

int32_t TrackModificationTime(REALobject track) { return OfTrack<int32_t>(track, GetTrackModificationTime); }

RBBoolean TrackEnabled(REALobject object) {
  const Track track = TrackOf(object);
  return track != nullptr && GetTrackEnabled(track) != 0;
}

void SetTrackEnabledTo(REALobject object, RBBoolean enabled) {
  if (const Track track = TrackOf(object)) SetTrackEnabled(track, enabled ? 1 : 0);
}

void SetTrackSize(REALobject object, int32_t width, int32_t height) {
  if (const Track track = TrackOf(object))
    SetTrackDimensions(track, static_cast<Fixed>(static_cast<uint32_t>(width) << 16),
                       static_cast<Fixed>(static_cast<uint32_t>(height) << 16));
}

// QuickTime is asked with the track as it is, none included.
int32_t TrackIDOf(REALobject track) { return GetTrackID(TrackOf(track)); }

int32_t TrackVolume(REALobject object) {
  TrackFields* fields = TrackData(object);
  fields->lastError = 0;
  const Track track = TrackOf(fields);
  return track != nullptr ? GetTrackVolume(track) : 0;
}

void SetTrackVolumeTo(REALobject object, int32_t volume) {
  TrackFields* fields = TrackData(object);
  const Track track = TrackOf(fields);
  if (track == nullptr) {
    fields->lastError = -1;
    return;
  }
  fields->lastError = 0;
  SetTrackVolume(track, static_cast<short>(volume));
}

int32_t TrackWidth(REALobject object) {
  return OfTrack<int32_t>(object, [](Track track) { return DimensionsOf(track, false) >> 16; });
}

int32_t TrackHeight(REALobject object) {
  return OfTrack<int32_t>(object, [](Track track) { return DimensionsOf(track, true) >> 16; });
}

// The matrix that takes the track's box, (0, 0) to its dimensions, to the rectangle at
// (x, y) of width × height; the coordinates are kept to 16 bits.
void SetTrackBox(REALobject object, int32_t x, int32_t y, int32_t width, int32_t height) {
  TrackFields* fields = TrackData(object);
  fields->lastError = -1;
  const Track track = TrackOf(fields);
  if (track == nullptr) return;
  Fixed w = 0, h = 0;
  GetTrackDimensions(track, &w, &h);
  const Fixed source[8] = {0, 0, w, 0, w, h, 0, h};
  const auto at = [](int32_t coordinate) { return static_cast<Fixed>(static_cast<int16_t>(coordinate)) * 0x10000; };
  const auto sum = [](int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) + b); };
  const Fixed left = at(x), top = at(y), right = at(sum(x, width)), bottom = at(sum(y, height));
  const Fixed destination[8] = {left, top, right, top, right, bottom, left, bottom};
  MatrixRecord matrix;
  if (QuadToQuadMatrix(source, destination, &matrix) == noErr) SetTrackMatrix(track, &matrix);
  fields->lastError = GetMoviesError();
}

REALobject AddClonedTrack(REALobject object, REALmovie destination, int32_t flags) {
  TrackFields* fields = TrackData(object);
  fields->lastError = -1;
  const Track track = TrackOf(fields);
  if (track == nullptr || destination == nullptr) return nullptr;
  Track clone = nullptr;
  fields->lastError = AddClonedTrackToMovie(track, QuickTimeMovieOf(destination), flags, &clone);
  return fields->lastError == noErr ? NewTrackObject(clone, destination) : nullptr;
}
