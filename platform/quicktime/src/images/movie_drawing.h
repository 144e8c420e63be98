// Movies drawn: the graphics world each movie draws into, the frame it shows at a time --
// every enabled video track's sample displayed then, decoded and scaled into the track's
// box, back to front by layer -- drawn into that world or made into a picture.
#pragma once

#include <qt/types.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "toolbox/model.h"

namespace qtimpl {

// One track's part of a frame: the sample it shows and where.
struct ShownSample {
  const TrackRecord* track;
  uint32_t sample;
  Rect rect;
  bool operator==(const ShownSample& other) const;
};

struct MovieDrawing {
  CGrafPtr port = nullptr;
  GDHandle device = nullptr;
  // What was drawn into the port last, so that idle time draws only a frame that changed.
  bool drawn = false;
  CGrafPtr drawnPort = nullptr;
  std::vector<ShownSample> drawnSamples;
};

// Drawing into the current port and device.
std::shared_ptr<MovieDrawing> NewMovieDrawing();

// The movie's frame drawn into its graphics world unless it is the one drawn there last;
// for the movie's idle time. A frame that cannot be decoded is not drawn.
void DrawIfChanged(MovieRecord& movie);

// A graphics world going away: movies drawing into it draw into the screen's port.
void ForgetMoviePort(CGrafPtr port);

}  // namespace qtimpl
