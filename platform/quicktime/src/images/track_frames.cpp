#include "images/track_frames.h"

#include <algorithm>
#include <cstring>

#include "library.h"

namespace qtimpl {

namespace {

// The last sync sample at or before the sample.
uint32_t SyncBefore(const SampleTable& table, uint32_t sample) {
  if (!table.syncTable) return sample;
  const auto after = std::upper_bound(table.syncSamples.begin(), table.syncSamples.end(), sample);
  return after == table.syncSamples.begin() ? 1 : *(after - 1);
}

// The sync sample decoding the sample starts from: the last one before it, or an earlier
// one where the sample is displayed before that sync sample, as the frames of an open
// group of pictures are, which refer to the group before.
uint32_t StartFor(const SampleTable& table, uint32_t sample) {
  const int64_t shown = table.displayTime(sample);
  uint32_t start = SyncBefore(table, sample);
  while (start > 1 && shown < table.displayTime(start)) start = SyncBefore(table, start - 1);
  return start;
}

uint32_t DescriptionIndexOf(const SampleTable& table, uint32_t sample) {
  const auto where = table.locate(sample);
  Check(where.has_value(), invalidSampleTable);
  return where->descriptionIndex;
}

}  // namespace

void TrackFrames::startAt(uint32_t sync) {
  decoder_->restart();
  runStart_ = sync;
  nextSample_ = sync;
  finished_ = false;
  last_.reset();
}

void TrackFrames::sendSample(MediaRecord& media, uint32_t sample) {
  const SampleTable& table = media.samples;
  const auto where = table.locate(sample);
  Check(where.has_value(), invalidSampleTable);
  const std::string& description = media.descriptions.at(where->descriptionIndex - 1);
  int16_t dataRefIndex = 1;
  if (description.size() >= sizeof(SampleDescription)) {
    std::memcpy(&dataRefIndex, description.data() + offsetof(SampleDescription, dataRefIndex), 2);
  }
  EncodedSample encoded{std::string(where->size, '\0'), table.decodeTime(sample), table.displayTime(sample),
                        table.isSync(sample)};
  Check(SourceOf(media, static_cast<uint16_t>(dataRefIndex)).read(where->offset, encoded.bytes.data(), where->size),
        couldNotResolveDataRef);
  decoder_->send(encoded);
}

// Frames come out in display order: decoding goes on from where it is when the sync
// sample it starts from has been sent and the sample's frame has not come out yet; else
// it starts again at that sync sample. A frame that never comes out (its sample damaged) is stood for by the
// one shown after it, or at the end by the last one decoded.
const DecodedFrame& TrackFrames::frameOf(MediaRecord& media, uint32_t sample) {
  const SampleTable& table = media.samples;
  Check(sample >= 1 && sample <= table.sampleCount, invalidSampleNum);
  const int64_t wanted = table.displayTime(sample);
  const uint32_t descriptionIndex = DescriptionIndexOf(table, sample);
  if (media_ == &media && descriptionIndex == descriptionIndex_ && last_ && last_->displayTime() == wanted) {
    return *last_;
  }
  if (media_ != &media || descriptionIndex != descriptionIndex_ || !decoder_) {
    decoder_.reset();
    media_ = nullptr;
    decoder_ = NewVideoDecoder(media.descriptions.at(descriptionIndex - 1), media.timeScale);
    Check(decoder_ != nullptr, noCodecErr);
    media_ = &media;
    descriptionIndex_ = descriptionIndex;
    nextSample_ = 0;
  }
  const uint32_t sync = StartFor(table, sample);
  const bool onward = nextSample_ != 0 && !finished_ && sync >= runStart_ && sync <= nextSample_ &&
                      (!last_ || last_->displayTime() < wanted);
  if (!onward) startAt(sync);
  for (;;) {
    if (std::unique_ptr<DecodedFrame> frame = decoder_->receive()) {
      last_ = std::move(frame);
      if (last_->displayTime() >= wanted) return *last_;
    } else if (finished_) {
      break;
    } else if (nextSample_ <= table.sampleCount && DescriptionIndexOf(table, nextSample_) == descriptionIndex_) {
      sendSample(media, nextSample_++);
    } else {
      decoder_->finish();
      finished_ = true;
    }
  }
  Check(last_ != nullptr, codecErr);
  return *last_;
}

const DecodedFrame& FrameOfSample(TrackRecord& track, uint32_t sample) {
  Check(track.media != nullptr, invalidMedia);
  if (!track.frames) track.frames = std::make_shared<TrackFrames>();
  return track.frames->frameOf(*track.media, sample);
}

}  // namespace qtimpl
