// A thumbnail made by QuickTime into a new empty picture handle, as a host picture; nil
// (and the handle disposed of) when QuickTime makes none.
#pragma once

#include <qt/helpers.h>

template <typename Make>
REALpicture Thumbnail(const Make& make) {
  auto thumbnail = reinterpret_cast<PicHandle>(NewHandle(0));
  if (thumbnail == nullptr) return nullptr;
  if (make(thumbnail) != noErr) {
    DisposeHandle(reinterpret_cast<Handle>(thumbnail));
    return nullptr;
  }
  return PictureFromQuickTimePicture(thumbnail, true);
}
