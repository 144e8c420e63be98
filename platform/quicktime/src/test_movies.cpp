// Movies built in memory for tests, from a description of their tracks.
#include <algorithm>
#include <cstring>

#include "seam_parts.h"

#include "library.h"
#include "media_types.h"
#include "model.h"
#include "sample_descriptions.h"

namespace qtimpl {

namespace {

std::unique_ptr<TrackRecord> MakeTrack(const qtseam::TrackSpec& spec, uint32_t id, std::string& data) {
  auto track = std::make_unique<TrackRecord>();
  track->id = id;
  track->enabled = spec.enabled;
  if (spec.mediaType == FOUR_CHAR_CODE("vide")) {
    track->width = spec.width << 16;
    track->height = spec.height << 16;
  }
  if (spec.mediaType == FOUR_CHAR_CODE("soun")) track->volume = 0x100;
  for (const qtseam::UserDataItem& item : spec.userData) track->userData.items.push_back({item.type, item.data});

  auto media = std::make_unique<MediaRecord>();
  media->type = spec.mediaType;
  media->timeScale = static_cast<int32_t>(spec.timeScale);
  DescriptionFields fields;
  fields.format = spec.format;
  fields.width = spec.width;
  fields.height = spec.height;
  fields.channels = spec.channels;
  fields.sampleBits = spec.sampleBits;
  fields.sampleRate = static_cast<uint32_t>(spec.sampleRate);
  media->descriptions.push_back(spec.description.empty() ? DefaultDescription(spec.mediaType, fields)
                                                          : spec.description);
  media->dataReferences.push_back({FOUR_CHAR_CODE("hndl"), std::string(), nullptr});
  for (const std::string& bytes : spec.sampleBytes) {
    media->samples.appendChunk(data.size(), 1, static_cast<uint32_t>(bytes.size()),
                               static_cast<int32_t>(spec.sampleDuration), 1);
    data += bytes;
  }
  const long perChunk = spec.samplesPerChunk > 0 ? spec.samplesPerChunk : 1;
  for (long first = 1; spec.sampleBytes.empty() && first <= spec.samples; first += perChunk) {
    const long count = std::min(perChunk, spec.samples - first + 1);
    media->samples.appendChunk(data.size(), static_cast<uint32_t>(count), static_cast<uint32_t>(spec.sampleSize),
                               static_cast<int32_t>(spec.sampleDuration), 1);
    for (long n = first; n < first + count; ++n)
      data.append(static_cast<size_t>(spec.sampleSize), static_cast<char>(n));
  }
  media->samples.index();
  media->duration = media->samples.duration();
  track->media = std::move(media);
  return track;
}

}  // namespace

}  // namespace qtimpl

namespace qtseam {

Movie makeMovie(const MovieSpec& spec) {
  using namespace qtimpl;
  auto movie = std::make_unique<MovieRecord>();
  movie->timeScale = static_cast<int32_t>(spec.timeScale);
  movie->active = true;
  for (const UserDataItem& item : spec.userData) movie->userData.items.push_back({item.type, item.data});
  std::string data;
  for (const TrackSpec& track : spec.tracks) {
    movie->tracks.push_back(MakeTrack(track, movie->nextTrackID++, data));
    // The back pointer stays good when the movie is registered: moving the unique_ptr does not
    // move the record.
    movie->tracks.back()->movie = movie.get();
  }
  // References wait for a second pass because a track may refer to one that comes later in the
  // spec.
  for (size_t i = 0; i < spec.tracks.size(); ++i) {
    for (const auto& reference : spec.tracks[i].references) {
      // The spec names a target by its position from 1, which is turned into the track's ID;
      // positions outside the list are skipped.
      if (reference.second < 1 || reference.second > static_cast<long>(movie->tracks.size())) continue;
      const uint32_t id = movie->tracks[static_cast<size_t>(reference.second - 1)]->id;
      auto& references = movie->tracks[i]->references;
      // IDs of one type share one entry in spec order, since ReferencesOfType stops at the first
      // entry of a type.
      auto found = std::find_if(references.begin(), references.end(),
                                [&](const TrackReference& r) { return r.type == reference.first; });
      if (found == references.end()) {
        references.push_back({reference.first, {id}});
      } else {
        found->trackIDs.push_back(id);
      }
    }
  }
  movie->defaultSource = MemoryBytes(std::move(data));
  return Register(std::move(movie));
}

}  // namespace qtseam
