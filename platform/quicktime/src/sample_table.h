// A media's sample table, kept in the compact form of a movie file: runs of equal sample
// durations, runs of chunks with equal sample counts, one size for every sample or a size
// per sample, chunk offsets and the sync samples. An hour of sound is a few thousand
// entries, not millions. Samples are numbered from 1, chunks too.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace qtimpl {

struct TimeRun {
  uint32_t count;
  int32_t duration;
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

  // Whether the tables agree: as many durations and sizes as samples, chunk runs in
  // order within the chunks there are, enough chunk room for every sample, description
  // indexes from 1 to `descriptions`. Built once the table is complete.
  bool consistent(uint32_t descriptions) const;
  void index();

  int64_t duration() const { return duration_; }
  uint32_t size(uint32_t sample) const { return constantSize != 0 ? constantSize : sizes[sample - 1]; }
  bool isSync(uint32_t sample) const;

  // The sample that plays at media time `time`, or nothing past the end.
  std::optional<SampleLocation> sampleAt(int64_t time) const;
  std::optional<SampleLocation> locate(uint32_t sample) const;

  // Appends samples of equal size and duration as one chunk.
  void appendChunk(uint64_t offset, uint32_t count, uint32_t size, int32_t duration, uint32_t descriptionIndex);

 private:
  int64_t duration_ = 0;
  std::vector<int64_t> runStartTimes_;     // media time at the start of each time run
  std::vector<uint32_t> runFirstSamples_;  // first sample of each time run
  std::vector<int32_t> runDurations_;
  std::vector<uint64_t> sizePrefix_;       // bytes of the samples before each one, per sample
  std::vector<uint32_t> chunkRunFirstSamples_;
};

}  // namespace qtimpl
