// Chapter tracks: the text track a track refers to with its "chap" reference, the movie's
// chapter track, and a chapter's text at a time.
#include <qt/helpers.h>

#include <algorithm>

#include "track_functions.h"
#include "track_objects.h"

namespace {

constexpr uint32_t kASCII = 0x0600;

// A text sample: a 16-bit big-endian length, then the text (what follows it, such as the
// encoding atom, is not text); nil for an empty text.
REALstring TextOfSample(Handle sample) {
  const Size size = GetHandleSize(sample);
  if (size < 2) return nullptr;
  HLock(sample);
  const auto* bytes = reinterpret_cast<const unsigned char*>(*sample);
  const Size length = std::min<Size>(bytes[0] << 8 | bytes[1], size - 2);
  REALstring text = StringFromBytes(bytes + 2, static_cast<int32_t>(length), kASCII);  // nil for none
  HUnlock(sample);
  return text;
}

}  // namespace

Track ChapterTrackOfMovie(Movie movie) {
  const long count = GetMovieTrackCount(movie);
  for (long i = 1; i <= count; ++i) {
    const Track track = GetMovieIndTrack(movie, i);
    if (track == nullptr || !GetTrackEnabled(track)) continue;
    if (const Track chapters = GetTrackReference(track, kChapterReference, 1)) return chapters;
  }
  return nullptr;
}

RBBoolean HasChapterTrack(REALobject object) {
  const Track track = TrackOf(object);
  return track != nullptr && GetTrackReference(track, kChapterReference, 1) != nullptr;
}

// Whether another track of the movie refers to this one as its chapters.
RBBoolean IsChapterTrack(REALobject object) {
  const Track track = TrackOf(object);
  const Movie movie = QuickTimeMovieOf(TrackData(object)->movie);
  if (track == nullptr || movie == nullptr) return false;
  const long count = GetMovieTrackCount(movie);
  for (long i = 1; i <= count; ++i) {
    const Track other = GetMovieIndTrack(movie, i);
    if (other == nullptr || other == track) continue;
    const long references = GetTrackReferenceCount(other, kChapterReference);
    for (long j = 1; j <= references; ++j) {
      if (GetTrackReference(other, kChapterReference, j) == track) return true;
    }
  }
  return false;
}

REALobject ChapterTrack(REALobject object) {
  const Track track = TrackOf(object);
  if (track == nullptr) return nullptr;
  return NewChapterTrackObject(GetTrackReference(track, kChapterReference, 1), TrackData(object)->movie);
}

// The text of the chapter sample shown at the track time; nil for an empty text or none.
REALstring ChapterText(REALobject object, int32_t time) {
  TrackFields* fields = TrackData(object);
  fields->lastError = -1;
  ScopedHandle sample;
  if (sample.get() == nullptr) return nullptr;
  const Track track = TrackOf(fields);
  const TimeValue mediaTime = TrackTimeToMediaTime(time, track);
  long size = 0;
  fields->lastError = GetMediaSample(GetTrackMedia(track), sample.get(), 0, &size, mediaTime, nullptr, nullptr,
                                     nullptr, nullptr, 0, nullptr, nullptr);
  if (fields->lastError != noErr) return nullptr;
  return TextOfSample(sample.get());
}
