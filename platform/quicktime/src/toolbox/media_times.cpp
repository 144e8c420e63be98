// Times of a media's samples: each sample's decode time and duration and its display time
// and duration by its number, the sample decoded or displayed at a time, and the media
// time a track time shows through the track's edits (display time: edits select what is
// displayed).
#include "library.h"
#include "toolbox/model.h"

namespace qtimpl {

namespace {

const SampleTable& SamplesOf(Media media) { return MediaOf(media).samples; }

uint32_t SampleNumber(const SampleTable& table, SInt64 sample) {
  Check(sample >= 1 && sample <= static_cast<SInt64>(table.sampleCount), invalidSampleNum);
  return static_cast<uint32_t>(sample);
}

template <typename T>
void Give(T* into, T value) {
  if (into != nullptr) *into = value;
}

}  // namespace

// -1 for a time in an empty edit, before the track or past its end.
TimeValue TrackTimeToMediaTime(TimeValue value, Track track) {
  const TrackRecord& record = TrackOf(track);
  if (value < 0 || !record.media || value >= record.duration()) return -1;
  const int32_t movieScale = record.movie->timeScale;
  const int32_t mediaScale = record.media->timeScale;
  if (record.edits.empty()) return static_cast<TimeValue>(Rescale(value, movieScale, mediaScale));
  int64_t editStart = 0;
  for (const Edit& edit : record.edits) {
    if (value < editStart + edit.trackDuration) {
      if (edit.mediaTime < 0) return -1;
      const int64_t into = Rescale(value - editStart, movieScale, mediaScale) * edit.rate / 0x10000;
      const int64_t time = edit.mediaTime + into;
      return time <= 0x7FFFFFFF ? static_cast<TimeValue>(time) : -1;
    }
    editStart += edit.trackDuration;
  }
  return -1;
}

void SampleNumToMediaDecodeTime(Media media, SInt64 sample, TimeValue64* decodeTime, TimeValue64* decodeDuration) {
  const SampleTable& table = SamplesOf(media);
  const uint32_t number = SampleNumber(table, sample);
  Give(decodeTime, table.decodeTime(number));
  Give<TimeValue64>(decodeDuration, table.decodeDuration(number));
}

void MediaDecodeTimeToSampleNum(Media media, TimeValue64 time, SInt64* sample, TimeValue64* decodeTime,
                                TimeValue64* decodeDuration) {
  const SampleTable& table = SamplesOf(media);
  const auto at = table.sampleAt(time);
  Check(at.has_value(), invalidTime);
  Give<SInt64>(sample, at->sample);
  Give(decodeTime, at->time);
  Give<TimeValue64>(decodeDuration, at->duration);
}

void SampleNumToMediaDisplayTime(Media media, SInt64 sample, TimeValue64* displayTime,
                                 TimeValue64* displayDuration) {
  const SampleTable& table = SamplesOf(media);
  const uint32_t number = SampleNumber(table, sample);
  Give(displayTime, table.displayTime(number));
  Give(displayDuration, table.displayDuration(number));
}

void MediaDisplayTimeToSampleNum(Media media, TimeValue64 time, SInt64* sample, TimeValue64* displayTime,
                                 TimeValue64* displayDuration) {
  const SampleTable& table = SamplesOf(media);
  const auto number = table.sampleAtDisplayTime(time);
  Check(number.has_value(), invalidTime);
  Give<SInt64>(sample, *number);
  Give(displayTime, table.displayTime(*number));
  Give(displayDuration, table.displayDuration(*number));
}

}  // namespace qtimpl
