// Pictures and their graphics.
//
// A Picture is a 32-bit Windows device-independent bitmap: a DIB section of the Win32
// substitute (CreateDIBSection), width x height pixels of 4 bytes each (blue, green, red,
// and a fourth byte that drawing with alpha fills), rows bottom-up, every row 4 x width
// bytes. A new picture is white, whatever depth it was asked for; the depth is kept only
// as the program's figure.
//
// A Picture's Graphics is a memory device context (CreateCompatibleDC) with the picture's
// bitmap selected into it, so that what a plug-in draws through "REALGraphicsDC" lands in
// the picture's own pixels. A picture has at most one Graphics alive at a time: the
// Graphics holds a reference to its picture, the picture only knows its Graphics, and
// every "pluginPictureGraphicsGetter" call hands out one more reference to it.
//
// "lockPictureDescription"(picture, description) fills a REALpictureDescription
// (rb/picture_description.h) of kind 5: a global memory handle (GlobalAlloc, moveable)
// holding a packed DIB -- a 40-byte BITMAPINFOHEADER (32 bits, BI_RGB, height positive),
// then the rows bottom-up -- a copy of the picture's pixels. What the program writes there
// goes back into the picture at the matching "unlockPictureDescription", which frees the
// handle; locks nest. When the picture cannot be locked the description is all zero
// (kind 0) and needs no unlock.
//
// "drawPicturePrimitive"(device context, picture, rectangle, flags) copies the picture's
// pixels into a Windows device context, stretched or shrunk to fill the rectangle
// (StretchDIBits). The flags change nothing: every pixel is copied.
//
// "REALBuildPictureFromDIB"(handle, take over) makes a picture from a global memory handle
// holding a packed DIB (BI_RGB, 1, 4, 8, 16, 24 or 32 bits, either row order). With the
// take-over flag the host owns the handle from the call on and frees it, also when no
// picture could be made; without it, the handle stays the caller's.
#pragma once

#include <cstdint>

#include "state.h"

namespace rbhost {

struct PictureFields {
  void* bitmap;         // HBITMAP, the DIB section
  uint8_t* pixels;      // its rows, bottom-up
  int32_t width;
  int32_t height;
  int32_t depth;        // as asked for
  REALobject graphics;  // its Graphics while one is alive; no reference of its own
  void* locked;         // the global memory handle of the description handed out, or null
  int32_t locks;        // nested locks of that description
};

struct GraphicsFields {
  void* deviceContext;  // HDC with the picture's bitmap selected
  void* previous;       // what the device context had selected before
  REALobject picture;   // one reference, held for as long as the Graphics lives; null for a window's
};

void ReleasePicture(HostState& host, REALobject picture);
void ReleaseGraphics(HostState& host, REALobject graphics);

// A graphics of a window: its device context belongs to the window's system window, so
// what is drawn through it goes nowhere; nil when no device context could be had.
REALobject NewWindowGraphics(HostState& host, void* systemWindow);

// A new white picture; nil when the size or depth is not one a picture can have, or no
// bitmap could be made.
REALobject NewPictureObject(HostState& host, int32_t width, int32_t height, int32_t depth);

}  // namespace rbhost
