/*
 * Finds samples by number or by media time in run-length tables without expanding them. The public
 * vectors are the data; index() derives running totals from them, and locate and sampleAt search
 * those totals by bisection. So index() has to run again after the vectors change, appendChunk
 * included, and a table from outside should pass consistent() first, since index() and the lookups
 * rely on the order it checks.
 */
#include "sample_table.h"

#include <algorithm>

namespace qtimpl {

namespace {

// The last position whose value is at most `value`, in an ascending vector.
template <typename T>
size_t RunOf(const std::vector<T>& starts, T value) {
  // With starts 1, 5, 9 and value 6, upper_bound stops at 9 (position 2) and the result is 1. The
  // first start must not exceed the value, or the subtraction wraps.
  return static_cast<size_t>(std::upper_bound(starts.begin(), starts.end(), value) - starts.begin()) - 1;
}

uint64_t ChunksOfRun(const std::vector<ChunkRun>& chunks, size_t run, uint64_t chunkCount) {
  // A run lasts until the next one's first chunk, the last run through the final chunk: runs
  // starting at chunks 1 and 4 of 10 cover 3 and 7 chunks.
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
  if (sampleCount == 0) return true;
  if (chunks.empty() || chunks.front().firstChunk != 1) return false;
  uint64_t room = 0;
  for (size_t r = 0; r < chunks.size(); ++r) {
    const ChunkRun& run = chunks[r];
    // locate divides by samplesPerChunk, so zero is refused here.
    if (run.samplesPerChunk == 0 || run.firstChunk > chunkOffsets.size()) return false;
    if (r > 0 && run.firstChunk <= chunks[r - 1].firstChunk) return false;
    if (run.descriptionIndex < 1 || run.descriptionIndex > descriptions) return false;
    // The next run's start is not checked yet. If it lies below this one, the count wraps, but the
    // next pass then refuses the table.
    room += ChunksOfRun(chunks, r, chunkOffsets.size()) * run.samplesPerChunk;
  }
  // More room than samples is accepted, as the last chunk may be partly filled.
  if (room < sampleCount) return false;
  uint32_t previous = 0;
  for (uint32_t sync : syncSamples) {
    // Strictly ascending numbers are what isSync's binary search needs.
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
    // An empty run covers no sample; skipping it keeps the first samples strictly ascending.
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
    // Chunk room may go past the 32-bit range even when the sample count does not. Clamping keeps
    // the starts ascending instead of letting them wrap.
    chunkRunFirstSamples_.push_back(static_cast<uint32_t>(std::min<uint64_t>(first, 0xFFFFFFFFu)));
    first += ChunksOfRun(chunks, r, chunkOffsets.size()) * chunks[r].samplesPerChunk;
  }
  sizePrefix_.clear();
  if (constantSize == 0) {
    sizePrefix_.reserve(sizes.size() + 1);
    uint64_t sum = 0;
    // The leading 0 makes entry n the bytes of the first n samples: sizes 10, 20, 30 give 0, 10,
    // 30, 60.
    sizePrefix_.push_back(0);
    for (uint32_t s : sizes) sizePrefix_.push_back(sum += s);
  }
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
  // In a run from chunk 1 and sample 1 with 4 samples per chunk, sample 6 has withinRun 5: chunk 1
  // + 5 / 4 = 2, whose first sample is 6 - 5 % 4 = 5 and last is 8, or less if the table ends
  // sooner.
  const uint32_t withinRun = sample - chunkRunFirstSamples_[chunkRun];
  where.chunk = chunks.firstChunk + withinRun / chunks.samplesPerChunk;
  where.firstSampleOfChunk = sample - withinRun % chunks.samplesPerChunk;
  where.lastSampleOfChunk = std::min<uint64_t>(where.firstSampleOfChunk + uint64_t(chunks.samplesPerChunk) - 1,
                                               sampleCount);
  where.descriptionIndex = chunks.descriptionIndex;
  where.size = size(sample);
  // Samples lie back to back in a chunk, so the offset adds the sizes from the chunk's first
  // sample up to this one.
  const uint64_t before = constantSize != 0
                              ? uint64_t(sample - where.firstSampleOfChunk) * constantSize
                              : sizePrefix_[sample - 1] - sizePrefix_[where.firstSampleOfChunk - 1];
  where.offset = chunkOffsets[where.chunk - 1] + before;
  return where;
}

std::optional<SampleLocation> SampleTable::sampleAt(int64_t time) const {
  if (time < 0 || time >= duration_ || runStartTimes_.empty()) return std::nullopt;
  // Among runs that start at the same time (samples of no duration), the last.
  const size_t timeRun = RunOf(runStartTimes_, time);
  const int32_t duration = runDurations_[timeRun];
  if (duration == 0) return locate(runFirstSamples_[timeRun]);
  // In a run that starts at time 0 with sample 1 and duration 100, time 250 gives step 2 and so
  // sample 3.
  const int64_t step = (time - runStartTimes_[timeRun]) / duration;
  return locate(runFirstSamples_[timeRun] + static_cast<uint32_t>(step));
}

void SampleTable::appendChunk(uint64_t offset, uint32_t count, uint32_t size, int32_t duration,
                              uint32_t descriptionIndex) {
  if (count == 0) return;
  chunkOffsets.push_back(offset);
  const auto chunk = static_cast<uint32_t>(chunkOffsets.size());
  // A chunk like the one before it needs no entry, as the last run extends to the final chunk.
  if (chunks.empty() || chunks.back().samplesPerChunk != count || chunks.back().descriptionIndex != descriptionIndex) {
    chunks.push_back({chunk, count, descriptionIndex});
  }
  if (!times.empty() && times.back().duration == duration) {
    times.back().count += count;
  } else {
    times.push_back({count, duration});
  }
  // Three samples of size 10 set constantSize to 10; two more of size 20 then expand sizes to 10,
  // 10, 10, 20, 20 and clear it. Size 0 cannot be a constant, since 0 means one size per sample.
  // sampleCount grows last because both branches need the old count.
  if (sampleCount == 0 && size != 0) {
    constantSize = size;
  } else if (constantSize != 0 && constantSize != size) {
    sizes.assign(sampleCount, constantSize);
    constantSize = 0;
  }
  if (constantSize == 0) sizes.insert(sizes.end(), count, size);
  sampleCount += count;
}

}  // namespace qtimpl
