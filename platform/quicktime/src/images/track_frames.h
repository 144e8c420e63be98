// The decoded frames of a video track: the frame each sample displays, decoded from the
// sync sample before it, or onward from where the track's decoder has come to, so that
// pictures of one frame after another decode each sample once.
#pragma once

#include <cstdint>
#include <memory>

#include "codecs/video_decoding.h"
#include "toolbox/model.h"

namespace qtimpl {

class TrackFrames {
 public:
  // The frame `sample` displays; fails with noCodecErr when no codec decodes the media's
  // samples, codecErr when none of them decodes, couldNotResolveDataRef when they cannot
  // be read. Valid until the next call.
  const DecodedFrame& frameOf(MediaRecord& media, uint32_t sample);

 private:
  void startAt(uint32_t sync);
  void sendSample(MediaRecord& media, uint32_t sample);

  const MediaRecord* media_ = nullptr;
  uint32_t descriptionIndex_ = 0;
  std::unique_ptr<VideoDecoder> decoder_;
  uint32_t runStart_ = 0;   // the sync sample the decoder started at
  uint32_t nextSample_ = 0;  // the next sample to send it, in decode order; 0: none sent
  bool finished_ = false;   // told that no sample follows
  std::unique_ptr<DecodedFrame> last_;  // the last frame it gave
};

// The frame `sample` of the track's media displays (see TrackFrames::frameOf).
const DecodedFrame& FrameOfSample(TrackRecord& track, uint32_t sample);

}  // namespace qtimpl
