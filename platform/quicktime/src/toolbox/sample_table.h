// A media's sample table, kept in the compact form of a movie file: runs of equal sample
// durations, runs of chunks with equal sample counts, one size for every sample or a size
// per sample, chunk offsets, the sync samples and runs of equal composition offsets. An
// hour of sound is a few thousand entries, not millions. Samples are numbered from 1,
// chunks too.
//
// A sample's decode time is the sum of the durations before it; it is displayed at its
// decode time plus its composition offset (frames reordered for prediction, as H.264's
// are, have offsets; a negative one displays a sample before it is decoded).
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace qtimpl {

// The last position whose value is at most `value`, in an ascending vector: the run that
// holds it, given where each run starts.
template <typename T>
size_t RunOf(const std::vector<T>& starts, T value) {
  return static_cast<size_t>(std::upper_bound(starts.begin(), starts.end(), value) - starts.begin()) - 1;
}

struct TimeRun {
  uint32_t count;
  int32_t duration;
};

struct OffsetRun {
  uint32_t count;
  int32_t offset;  // display time minus decode time
};

struct ChunkRun {
  uint32_t firstChunk;
  uint32_t samplesPerChunk;
  uint32_t descriptionIndex;
};

// Where one sample is: its chunk, its bytes, its time.
struct SampleLocation {
  uint32_t sample;
  uint32_t chunk;
  uint32_t firstSampleOfChunk;
  uint32_t lastSampleOfChunk;
  uint32_t descriptionIndex;
  uint64_t offset;
  uint32_t size;
  int64_t time;
  int32_t duration;
};

class SampleTable {
 public:
  std::vector<TimeRun> times;
  std::vector<ChunkRun> chunks;
  uint32_t constantSize = 0;     // when not 0, every sample's size
  std::vector<uint32_t> sizes;   // otherwise one per sample
  uint32_t sampleCount = 0;
  std::vector<uint64_t> chunkOffsets;
  bool syncTable = false;             // false: every sample is a sync sample
  std::vector<uint32_t> syncSamples;  // else these are, and only these
  std::vector<OffsetRun> compositionOffsets;  // none: every sample displays at its decode time

  // Whether the tables agree: as many durations, sizes and composition offsets as samples,
  // chunk runs in order within the chunks there are, enough chunk room for every sample,
  // description indexes from 1 to `descriptions`. Built once the table is complete.
  bool consistent(uint32_t descriptions) const;
  void index();

  int64_t duration() const { return duration_; }
  uint32_t size(uint32_t sample) const { return constantSize != 0 ? constantSize : sizes[sample - 1]; }
  bool isSync(uint32_t sample) const;

  // The sample that plays at media time `time`, or nothing past the end.
  std::optional<SampleLocation> sampleAt(int64_t time) const;
  std::optional<SampleLocation> locate(uint32_t sample) const;
  // The bytes of the samples `first` to `last`, which lie in one chunk.
  uint64_t bytesOf(uint32_t first, uint32_t last) const;
  // The last sample from `first` on without a change of duration.
  uint32_t lastOfEqualDuration(uint32_t first) const;
  // The last sample from `first` to `last` whose bytes from `first` on stay within
  // `budget`; `first` when even its own do not.
  uint32_t lastWithin(uint32_t first, uint32_t last, uint64_t budget) const;

  // Decode and display times of a sample from 1 to sampleCount, once indexed. A display
  // lasts until the next sample's in display order begins; the last one as long as its
  // decode duration.
  int64_t decodeTime(uint32_t sample) const;
  int32_t decodeDuration(uint32_t sample) const;
  int32_t compositionOffset(uint32_t sample) const;
  int64_t displayTime(uint32_t sample) const { return decodeTime(sample) + compositionOffset(sample); }
  int64_t displayDuration(uint32_t sample) const;
  // The sample displayed at `time`, or nothing before the first display or past the last.
  std::optional<uint32_t> sampleAtDisplayTime(int64_t time) const;
  int64_t displayStart() const { return displayTimes_.empty() ? 0 : displayTimes_.front(); }
  int64_t displayEnd() const { return displayTimes_.empty() ? duration_ : displayEnd_; }

  // Appends samples of equal size and duration as one chunk.
  void appendChunk(uint64_t offset, uint32_t count, uint32_t size, int32_t duration, uint32_t descriptionIndex);
  // The parts of that: a chunk of `count` samples, and samples of equal size, duration and
  // composition offset, sync samples or not, appended in the order they have in chunks.
  void appendChunkOf(uint64_t offset, uint32_t count, uint32_t descriptionIndex);
  void appendSamples(uint32_t count, uint32_t size, int32_t duration, int32_t compositionOffset, bool sync);
  // The last sample lasts `by` longer: a pause before the sample appended next. False when
  // there is no sample or its duration would pass 32 bits.
  bool lengthenLastSample(int64_t by);

 private:
  void indexDisplayTimes();

  int64_t duration_ = 0;
  std::vector<int64_t> runStartTimes_;     // media time at the start of each time run
  std::vector<uint32_t> runFirstSamples_;  // first sample of each time run
  std::vector<int32_t> runDurations_;
  std::vector<uint64_t> sizePrefix_;       // bytes of the samples before each one, per sample
  std::vector<uint32_t> chunkRunFirstSamples_;
  std::vector<uint32_t> offsetRunFirstSamples_;
  // With composition offsets: every display time in order, the sample of each, the end.
  std::vector<int64_t> displayTimes_;
  std::vector<uint32_t> displayOrder_;
  int64_t displayEnd_ = 0;
};

}  // namespace qtimpl
