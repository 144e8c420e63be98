#include "toolbox/sample_table.h"

#include <algorithm>

namespace qtimpl {

namespace {

uint64_t ChunksOfRun(const std::vector<ChunkRun>& chunks, size_t run, uint64_t chunkCount) {
  const uint64_t end = run + 1 < chunks.size() ? chunks[run + 1].firstChunk : chunkCount + 1;
  return end - chunks[run].firstChunk;
}

}  // namespace

bool SampleTable::consistent(uint32_t descriptions) const {
  if (sampleCount > 0x7FFFFFFF) return false;
  uint64_t timed = 0;
  for (const TimeRun& run : times) {
    if (run.duration < 0) return false;
    timed += run.count;
  }
  if (timed != sampleCount) return false;
  if (constantSize == 0 && sizes.size() != sampleCount) return false;
  if (!compositionOffsets.empty()) {
    uint64_t offsets = 0;
    for (const OffsetRun& run : compositionOffsets) offsets += run.count;
    if (offsets != sampleCount) return false;
  }
  if (sampleCount == 0) return true;
  if (chunks.empty() || chunks.front().firstChunk != 1) return false;
  uint64_t room = 0;
  for (size_t r = 0; r < chunks.size(); ++r) {
    const ChunkRun& run = chunks[r];
    if (run.samplesPerChunk == 0 || run.firstChunk > chunkOffsets.size()) return false;
    if (r > 0 && run.firstChunk <= chunks[r - 1].firstChunk) return false;
    if (run.descriptionIndex < 1 || run.descriptionIndex > descriptions) return false;
    room += ChunksOfRun(chunks, r, chunkOffsets.size()) * run.samplesPerChunk;
  }
  if (room < sampleCount) return false;
  uint32_t previous = 0;
  for (uint32_t sync : syncSamples) {
    if (sync <= previous || sync > sampleCount) return false;
    previous = sync;
  }
  return true;
}

void SampleTable::index() {
  runStartTimes_.clear();
  runFirstSamples_.clear();
  runDurations_.clear();
  int64_t time = 0;
  uint32_t sample = 1;
  for (const TimeRun& run : times) {
    if (run.count == 0) continue;
    runStartTimes_.push_back(time);
    runFirstSamples_.push_back(sample);
    runDurations_.push_back(run.duration);
    time += static_cast<int64_t>(run.count) * run.duration;
    sample += run.count;
  }
  duration_ = time;
  chunkRunFirstSamples_.clear();
  uint64_t first = 1;
  for (size_t r = 0; r < chunks.size(); ++r) {
    chunkRunFirstSamples_.push_back(static_cast<uint32_t>(std::min<uint64_t>(first, 0xFFFFFFFFu)));
    first += ChunksOfRun(chunks, r, chunkOffsets.size()) * chunks[r].samplesPerChunk;
  }
  sizePrefix_.clear();
  if (constantSize == 0) {
    sizePrefix_.reserve(sizes.size() + 1);
    uint64_t sum = 0;
    sizePrefix_.push_back(0);
    for (uint32_t s : sizes) sizePrefix_.push_back(sum += s);
  }
  offsetRunFirstSamples_.clear();
  uint32_t firstOfRun = 1;
  for (const OffsetRun& run : compositionOffsets) {
    offsetRunFirstSamples_.push_back(firstOfRun);
    firstOfRun += run.count;
  }
  indexDisplayTimes();
}

bool SampleTable::isSync(uint32_t sample) const {
  return !syncTable || std::binary_search(syncSamples.begin(), syncSamples.end(), sample);
}

std::optional<SampleLocation> SampleTable::locate(uint32_t sample) const {
  if (sample < 1 || sample > sampleCount || runFirstSamples_.empty() || chunkRunFirstSamples_.empty()) {
    return std::nullopt;
  }
  SampleLocation where{};
  where.sample = sample;
  const size_t timeRun = RunOf(runFirstSamples_, sample);
  where.duration = runDurations_[timeRun];
  where.time = runStartTimes_[timeRun] + static_cast<int64_t>(sample - runFirstSamples_[timeRun]) * where.duration;

  const size_t chunkRun = RunOf(chunkRunFirstSamples_, sample);
  const ChunkRun& chunks = this->chunks[chunkRun];
  const uint32_t withinRun = sample - chunkRunFirstSamples_[chunkRun];
  where.chunk = chunks.firstChunk + withinRun / chunks.samplesPerChunk;
  where.firstSampleOfChunk = sample - withinRun % chunks.samplesPerChunk;
  where.lastSampleOfChunk = std::min<uint64_t>(where.firstSampleOfChunk + uint64_t(chunks.samplesPerChunk) - 1,
                                               sampleCount);
  where.descriptionIndex = chunks.descriptionIndex;
  where.size = size(sample);
  const uint64_t before = constantSize != 0
                              ? uint64_t(sample - where.firstSampleOfChunk) * constantSize
                              : sizePrefix_[sample - 1] - sizePrefix_[where.firstSampleOfChunk - 1];
  where.offset = chunkOffsets[where.chunk - 1] + before;
  return where;
}

uint64_t SampleTable::bytesOf(uint32_t first, uint32_t last) const {
  if (constantSize != 0) return uint64_t(last - first + 1) * constantSize;
  return sizePrefix_[last] - sizePrefix_[first - 1];
}

uint32_t SampleTable::lastOfEqualDuration(uint32_t first) const {
  size_t run = RunOf(runFirstSamples_, first);
  const int32_t duration = runDurations_[run];
  while (run + 1 < runDurations_.size() && runDurations_[run + 1] == duration) ++run;
  return run + 1 < runFirstSamples_.size() ? runFirstSamples_[run + 1] - 1 : sampleCount;
}

uint32_t SampleTable::lastWithin(uint32_t first, uint32_t last, uint64_t budget) const {
  if (constantSize != 0) {
    const uint64_t fitting = budget / constantSize;
    return fitting <= 1 ? first : static_cast<uint32_t>(std::min<uint64_t>(last, first + fitting - 1));
  }
  // The sums of sizes grow with the samples: the first sum past the budget ends the run.
  const auto begin = sizePrefix_.begin() + first;
  const auto end = sizePrefix_.begin() + last + 1;
  const auto past = std::upper_bound(begin, end, sizePrefix_[first - 1] + budget);
  return past == begin ? first : first + static_cast<uint32_t>(past - begin) - 1;
}

std::optional<SampleLocation> SampleTable::sampleAt(int64_t time) const {
  if (time < 0 || time >= duration_ || runStartTimes_.empty()) return std::nullopt;
  // Among runs that start at the same time (samples of no duration), the last.
  const size_t timeRun = RunOf(runStartTimes_, time);
  const int32_t duration = runDurations_[timeRun];
  if (duration == 0) return locate(runFirstSamples_[timeRun]);
  const int64_t step = (time - runStartTimes_[timeRun]) / duration;
  return locate(runFirstSamples_[timeRun] + static_cast<uint32_t>(step));
}

void SampleTable::appendChunk(uint64_t offset, uint32_t count, uint32_t size, int32_t duration,
                              uint32_t descriptionIndex) {
  if (count == 0) return;
  appendChunkOf(offset, count, descriptionIndex);
  appendSamples(count, size, duration, 0, true);
}

void SampleTable::appendChunkOf(uint64_t offset, uint32_t count, uint32_t descriptionIndex) {
  if (count == 0) return;
  chunkOffsets.push_back(offset);
  const auto chunk = static_cast<uint32_t>(chunkOffsets.size());
  if (chunks.empty() || chunks.back().samplesPerChunk != count || chunks.back().descriptionIndex != descriptionIndex) {
    chunks.push_back({chunk, count, descriptionIndex});
  }
}

void SampleTable::appendSamples(uint32_t count, uint32_t size, int32_t duration, int32_t compositionOffset,
                                bool sync) {
  if (count == 0) return;
  if (!times.empty() && times.back().duration == duration) {
    times.back().count += count;
  } else {
    times.push_back({count, duration});
  }
  if (sampleCount == 0 && size != 0) {
    constantSize = size;
  } else if (constantSize != 0 && constantSize != size) {
    sizes.assign(sampleCount, constantSize);
    constantSize = 0;
  }
  if (constantSize == 0) sizes.insert(sizes.end(), count, size);
  if (compositionOffset != 0 && compositionOffsets.empty() && sampleCount > 0) {
    compositionOffsets.push_back({sampleCount, 0});  // the samples before displayed at their decode times
  }
  if (compositionOffset != 0 || !compositionOffsets.empty()) {
    if (!compositionOffsets.empty() && compositionOffsets.back().offset == compositionOffset) {
      compositionOffsets.back().count += count;
    } else {
      compositionOffsets.push_back({count, compositionOffset});
    }
  }
  if (!sync && !syncTable) {
    // Every sample before was a sync sample.
    syncTable = true;
    syncSamples.clear();
    for (uint32_t sample = 1; sample <= sampleCount; ++sample) syncSamples.push_back(sample);
  }
  if (sync && syncTable) {
    for (uint32_t sample = sampleCount + 1; sample <= sampleCount + count; ++sample) syncSamples.push_back(sample);
  }
  sampleCount += count;
}

bool SampleTable::lengthenLastSample(int64_t by) {
  while (!times.empty() && times.back().count == 0) times.pop_back();
  if (times.empty() || by < 0) return false;
  TimeRun& last = times.back();
  if (by > 0x7FFFFFFF - int64_t(last.duration)) return false;
  const auto lengthened = static_cast<int32_t>(last.duration + by);
  if (last.count == 1) {
    last.duration = lengthened;
  } else {
    --last.count;
    times.push_back({1, lengthened});
  }
  return true;
}

}  // namespace qtimpl
