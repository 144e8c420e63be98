// Loading a stretch of a movie into memory: the bytes of every track's samples shown in
// that stretch (back to the sync sample they are decoded from), read from their files
// once, or let go of again. Bytes already in memory stay where they are.
#include "seam_parts.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "library.h"
#include "toolbox/model.h"
#include "toolbox/edits.h"
#include "toolbox/loaded_bytes.h"

namespace qtimpl {

namespace {

using StretchesByReference = std::map<uint32_t, Stretches>;

uint32_t DataReferenceIndexOf(const MediaRecord& media, uint32_t description) {
  int16_t index = 1;
  const bool known = description >= 1 && description <= media.descriptions.size();
  if (known && media.descriptions[description - 1].size() >= 16) {
    std::memcpy(&index, media.descriptions[description - 1].data() + 14, 2);
  }
  return static_cast<uint16_t>(index);
}

uint32_t PreviousSync(const SampleTable& table, uint32_t sample) {
  if (!table.syncTable) return sample;
  const auto after = std::upper_bound(table.syncSamples.begin(), table.syncSamples.end(), sample);
  return after == table.syncSamples.begin() ? sample : *std::prev(after);
}

// The samples shown from media time `first` to `last`, chunk by chunk.
void AddSamplesShown(const MediaRecord& media, int64_t first, int64_t last, StretchesByReference& stretches) {
  const SampleTable& table = media.samples;
  if (table.sampleCount == 0) return;
  const auto numberAt = [&](int64_t time, uint32_t past) {
    const auto decoded = table.sampleAt(time);
    const auto shown = table.sampleAtDisplayTime(time);
    return std::pair(decoded ? decoded->sample : past, shown ? *shown : past);
  };
  const auto [firstDecoded, firstShown] = numberAt(std::max<int64_t>(first, 0), 1);
  const auto [lastDecoded, lastShown] = numberAt(last, table.sampleCount);
  uint32_t sample = PreviousSync(table, std::min(firstDecoded, firstShown));
  const uint32_t end = std::max(lastDecoded, lastShown);
  while (sample <= end) {
    const auto location = table.locate(sample);
    if (!location) return;
    const uint32_t through = std::min(location->lastSampleOfChunk, end);
    stretches[DataReferenceIndexOf(media, location->descriptionIndex)].emplace_back(location->offset,
                                                                                    table.bytesOf(sample, through));
    sample = through + 1;
  }
}

// The loaded bytes of a file's data reference, made on first use; none for bytes that
// are in memory already.
LoadedBytes* LoadedOf(MediaRecord& media, uint32_t index) {
  const ByteSource& source = SourceOf(media, index);
  DataReference& reference = media.dataReferences[index - 1];
  if (auto* loaded = dynamic_cast<LoadedBytes*>(reference.source.get())) return loaded;
  if (source.path().empty()) return nullptr;
  auto wrapped = std::make_shared<LoadedBytes>(reference.source);
  reference.source = wrapped;
  return wrapped.get();
}

}  // namespace

// Bytes that may be purged (unkeepInRam) are let go of at once, as flushed ones are.
OSErr LoadMovieIntoRam(Movie movie, TimeValue time, TimeValue duration, long flags) {
  MovieRecord& record = MovieOf(movie);
  Check(time >= 0, invalidTime);
  Check(duration >= 0, invalidDuration);
  const int64_t end = std::min<int64_t>(static_cast<int64_t>(time) + duration, record.duration());
  const bool letGo = (flags & (unkeepInRam | flushFromRam)) != 0;
  for (const auto& track : record.tracks) {
    if (!track->media) continue;
    MediaRecord& media = *track->media;
    StretchesByReference stretches;
    int64_t start = 0;
    for (const Edit& edit : EditsOf(*track)) {
      const int64_t from = std::max<int64_t>(start, time);
      const int64_t to = std::min<int64_t>(start + edit.trackDuration, end);
      if (edit.mediaTime >= 0 && from < to) {
        const auto mediaTime = [&](int64_t at) {
          return MediaTimeInto(edit, at - start, record.timeScale, media.timeScale);
        };
        AddSamplesShown(media, mediaTime(from), mediaTime(to) - 1, stretches);
      }
      start += edit.trackDuration;
    }
    for (const auto& [index, wanted] : stretches) {
      if (letGo) {
        if (index < 1 || index > media.dataReferences.size()) continue;
        if (auto* loaded = dynamic_cast<LoadedBytes*>(media.dataReferences[index - 1].source.get())) {
          loaded->unload(wanted);
        }
      } else if (LoadedBytes* loaded = LoadedOf(media, index)) {
        Check(loaded->load(wanted), couldNotResolveDataRef);
      }
    }
  }
  return noErr;
}

}  // namespace qtimpl

namespace qtseam {

uint64_t movieBytesInRam(Movie movie) {
  uint64_t total = 0;
  try {
    for (const auto& track : qtimpl::MovieOf(movie).tracks) {
      if (!track->media) continue;
      for (const auto& reference : track->media->dataReferences) {
        if (const auto* loaded = dynamic_cast<const qtimpl::LoadedBytes*>(reference.source.get())) {
          total += loaded->loadedBytes();
        }
      }
    }
  } catch (const qtimpl::Failure&) {
  }
  return total;
}

}  // namespace qtseam
