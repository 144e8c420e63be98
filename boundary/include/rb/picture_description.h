// A picture's native data as the host hands it out with "lockPictureDescription" and
// takes it back with "unlockPictureDescription". Both sides include this header.
#pragma once

#include <cstddef>
#include <cstdint>

// Kinds of picture data.
enum : int32_t {
  kREALPictureNone = 0,      // nothing was locked
  kREALPictureWin32DIB = 5,  // a Windows device-independent bitmap
};

struct REALpictureDescription {
  int32_t pictureType;  // kREALPictureWin32DIB, or kREALPictureNone when the picture could not be locked
  void* pictureData;    // a Windows DIB: a global memory handle (GlobalLock) holding a packed bitmap
  int32_t width;        // pixels
  int32_t height;
  int32_t depth;        // bits per pixel of the data
};
static_assert(sizeof(REALpictureDescription) == 20, "the picture description is five words");
