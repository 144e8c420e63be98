// Track objects: made for a track of a host movie, which they keep locked until they go;
// the track itself belongs to the movie and is never disposed of here.
#include "track_objects.h"

#include "track_functions.h"

namespace {

REALobject NewObjectFor(const char* className, Track track, REALmovie movie) {
  if (track == nullptr || movie == nullptr) return nullptr;
  REALobject object = PluginNewInstance(className);
  if (object == nullptr) return nullptr;
  TrackFields* fields = TrackData(object);
  fields->movie = movie;
  fields->trackHandle = static_cast<int32_t>(reinterpret_cast<intptr_t>(track));
  REALLockObject(movie);
  return object;
}

}  // namespace

REALobject NewTrackObject(Track track, REALmovie movie) { return NewObjectFor("QTTrackKZV", track, movie); }

REALobject NewChapterTrackObject(Track track, REALmovie movie) {
  return NewObjectFor("QTChapterTrackKZV", track, movie);
}

void TrackDestructor(REALobject object) {
  TrackFields* fields = TrackData(object);
  if (fields->movie != nullptr) REALUnlockObject(fields->movie);
  fields->movie = nullptr;
  fields->trackHandle = 0;
}

Media MediaOf(REALobject object) {
  const Track track = TrackOf(object);
  return track != nullptr ? GetTrackMedia(track) : nullptr;
}

MediaHandler HandlerOf(REALobject object) {
  const Media media = MediaOf(object);
  return media != nullptr ? GetMediaHandler(media) : nullptr;
}

// Red is what lies above green, as a Color keeps nothing there; each channel is kept to 16 bits.
RGBColor RGBColorOf(int32_t color) {
  const auto bits = static_cast<uint32_t>(color);
  const auto channel = [](uint32_t value) { return static_cast<unsigned short>(value * 257); };
  return {channel(bits >> 16), channel(bits >> 8 & 0xFF), channel(bits & 0xFF)};
}

int32_t ColorOf(const RGBColor& color) {
  return (color.red >> 8) << 16 | (color.green & 0xFF00) | color.blue >> 8;
}
