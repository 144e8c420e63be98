#include "codecs/import_timing.h"

extern "C" {
#include <libavutil/mathematics.h>
}

#include <algorithm>
#include <numeric>

#include "library.h"

namespace qtimpl {

namespace {

constexpr int64_t kLongestSample = 0x7FFFFFFF;
constexpr uint64_t kMostSamples = 0x7FFFFFFF;

int32_t Duration32(int64_t duration) {
  Check(duration >= 0 && duration <= kLongestSample, noMovieFound);
  return static_cast<int32_t>(duration);
}

}  // namespace

Ratio::Ratio(int64_t numerator, int64_t denominator) {
  const int64_t common = std::gcd(numerator, denominator);
  numerator_ = common != 0 ? numerator / common : numerator;
  denominator_ = common != 0 ? denominator / common : denominator;
}

int64_t Ratio::of(int64_t time) const {
  // In 64 bits where the product fits (nearly always), else as FFmpeg rescales.
  if (denominator_ <= 0 || numerator_ <= 0) return 0;
  if (time > INT64_MAX / numerator_ || time < -(INT64_MAX / numerator_)) {
    return av_rescale_rnd(time, numerator_, denominator_, AV_ROUND_NEAR_INF);
  }
  const int64_t product = time * numerator_;
  const int64_t half = denominator_ / 2;
  return product >= 0 ? (product + half) / denominator_ : -((-product + half) / denominator_);
}

int64_t AppendTimedSamples(SampleTable& table, const std::vector<StreamSample>& samples, const Timeline& timeline,
                           int64_t end) {
  Check(!samples.empty() && samples.size() <= kMostSamples - table.sampleCount, noMovieFound);
  const int64_t start = timeline.toMedia(samples.front().decodeTime);
  int64_t decodeTime = start;
  int64_t previousDuration = 0;
  for (size_t i = 0; i < samples.size(); ++i) {
    const StreamSample& sample = samples[i];
    int64_t duration;
    if (i + 1 < samples.size()) {
      // Timestamps that go back are taken as no time: samples stay in decode order.
      duration = std::max<int64_t>(0, timeline.toMedia(samples[i + 1].decodeTime) - decodeTime);
    } else if (sample.duration > 0) {
      duration = timeline.toMedia(sample.decodeTime + sample.duration) - timeline.toMedia(sample.decodeTime);
    } else if (end > sample.decodeTime) {
      duration = timeline.toMedia(end) - timeline.toMedia(sample.decodeTime);
    } else {
      duration = previousDuration;
    }
    const int64_t offset = timeline.toMedia(sample.displayTime) - timeline.toMedia(sample.decodeTime);
    Check(offset >= INT32_MIN && offset <= INT32_MAX && sample.position >= 0, noMovieFound);
    table.appendChunkOf(static_cast<uint64_t>(sample.position), 1, 1);
    table.appendSamples(1, sample.size, Duration32(duration), static_cast<int32_t>(offset), sample.sync);
    decodeTime += duration;
    previousDuration = duration;
  }
  return start;
}

}  // namespace qtimpl
