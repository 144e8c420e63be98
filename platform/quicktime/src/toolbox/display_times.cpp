// Display times of a sample table: each sample's decode time plus its composition offset,
// and the samples in the order they are displayed, for the look-up of the sample shown at
// a time. Without composition offsets display and decode times are the same and nothing
// per sample is kept.
#include <algorithm>

#include "toolbox/sample_table.h"

namespace qtimpl {

int64_t SampleTable::decodeTime(uint32_t sample) const {
  const size_t run = RunOf(runFirstSamples_, sample);
  return runStartTimes_[run] + static_cast<int64_t>(sample - runFirstSamples_[run]) * runDurations_[run];
}

int32_t SampleTable::decodeDuration(uint32_t sample) const { return runDurations_[RunOf(runFirstSamples_, sample)]; }

int32_t SampleTable::compositionOffset(uint32_t sample) const {
  if (offsetRunFirstSamples_.empty()) return 0;
  return compositionOffsets[RunOf(offsetRunFirstSamples_, sample)].offset;
}

int64_t SampleTable::displayDuration(uint32_t sample) const {
  if (displayTimes_.empty()) return decodeDuration(sample);
  const int64_t time = displayTime(sample);
  const auto next = std::upper_bound(displayTimes_.begin(), displayTimes_.end(), time);
  return next != displayTimes_.end() ? *next - time : decodeDuration(sample);
}

std::optional<uint32_t> SampleTable::sampleAtDisplayTime(int64_t time) const {
  if (displayTimes_.empty()) {
    const auto at = sampleAt(time);
    return at ? std::optional<uint32_t>(at->sample) : std::nullopt;
  }
  if (time < displayTimes_.front() || time >= displayEnd_) return std::nullopt;
  // Among samples displayed at the same time, the last.
  return displayOrder_[RunOf(displayTimes_, time)];
}

void SampleTable::indexDisplayTimes() {
  displayTimes_.clear();
  displayOrder_.clear();
  displayEnd_ = duration_;
  if (compositionOffsets.empty() || sampleCount == 0 || runFirstSamples_.empty()) return;
  std::vector<std::pair<int64_t, uint32_t>> order;
  order.reserve(sampleCount);
  uint32_t sample = 1;
  size_t offsetRun = 0;
  uint32_t leftInOffsetRun = compositionOffsets[0].count;
  int64_t decode = 0;
  for (const TimeRun& run : times) {
    for (uint32_t i = 0; i < run.count; ++i, ++sample, decode += run.duration) {
      while (leftInOffsetRun == 0 && offsetRun + 1 < compositionOffsets.size()) {
        leftInOffsetRun = compositionOffsets[++offsetRun].count;
      }
      if (leftInOffsetRun > 0) --leftInOffsetRun;
      order.emplace_back(decode + compositionOffsets[offsetRun].offset, sample);
    }
  }
  std::sort(order.begin(), order.end());
  displayTimes_.reserve(order.size());
  displayOrder_.reserve(order.size());
  for (const auto& [time, which] : order) {
    displayTimes_.push_back(time);
    displayOrder_.push_back(which);
  }
  displayEnd_ = displayTimes_.back() + decodeDuration(displayOrder_.back());
}

}  // namespace qtimpl
