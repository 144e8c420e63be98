// The times of imported samples: each sample decoded at the time its container gives it,
// lasting until the next sample's time (so a pause lengthens the sample before it), the
// last one as long as it says. Where the first sample does not start at time 0, the
// track's edits say so (EditsStartingAt).
#pragma once

#include <cstdint>
#include <vector>

#include "toolbox/model.h"

namespace qtimpl {

// A sample as the container places it, its times in the stream's time base.
struct StreamSample {
  int64_t position;
  uint32_t size;
  int64_t decodeTime;
  int64_t displayTime;  // the decode time where the container gives none
  int64_t duration;     // 0: not given
  bool sync;
};

// Times multiplied by a ratio of positive integers, rounded to the nearest: a time in one
// time base (num / den seconds) in another's units.
class Ratio {
 public:
  Ratio(int64_t numerator, int64_t denominator);
  int64_t of(int64_t time) const;

 private:
  int64_t numerator_;
  int64_t denominator_;
};

// A stream's time base (num / den seconds) and its media's time scale.
struct Timeline {
  Timeline(int64_t num, int64_t den, int32_t mediaScale) : mediaScale(mediaScale), ratio_(num * mediaScale, den) {}
  int32_t mediaScale;

  // A time of the stream in the media's time scale.
  int64_t toMedia(int64_t time) const { return ratio_.of(time); }

 private:
  Ratio ratio_;
};

// Appends the samples (in decode order) as chunks of one sample each; `end`, when it is
// past the last sample's time, ends that sample. Gives the media time of the first
// sample's decode time; fails with noMovieFound for times no sample table holds.
int64_t AppendTimedSamples(SampleTable& table, const std::vector<StreamSample>& samples, const Timeline& timeline,
                           int64_t end);

}  // namespace qtimpl
