// QuickDraw's ports as the rest of the library sees them: the screen's port, whose pixels
// nothing here holds, and offscreen graphics worlds with pixels of their own.
#pragma once

#include <qt/types.h>

#include "codecs/video_decoding.h"

namespace qtimpl {

CGrafPtr ScreenPort();
GDHandle MainDevice();
CGrafPtr CurrentPort();
GDHandle CurrentDevice();

// A live graphics world: its port's bounds and pixels, and its own device.
struct GraphicsWorldView {
  Rect bounds;
  PixelTarget pixels;  // the whole of the bounds
  GDHandle device;
};

// Whether QuickDraw knows the port: the screen's, or a live graphics world's.
bool IsKnownPort(CGrafPtr port);
// The graphics world of the port; false for any other port (the screen's).
bool GraphicsWorldOfPort(CGrafPtr port, GraphicsWorldView& world);
// The graphics world whose pixel map that is; false for any other handle.
bool GraphicsWorldOfPixMap(PixMapHandle pixMap, GraphicsWorldView& world);
// The device that goes with the port: a graphics world's own, or the one given (the main
// device when none is).
GDHandle DeviceForPort(CGrafPtr port, GDHandle given);

// A graphics world going away: where it was the current port, the screen's port is
// current instead; its text settings go with it.
void ForgetCurrentPort(CGrafPtr port);
void ForgetPortText(CGrafPtr port);

}  // namespace qtimpl
