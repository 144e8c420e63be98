// The picture method: a thumbnail of a host picture, through its device-independent
// bitmap.
#include <qt/helpers.h>

#include "quicktime_functions.h"
#include "thumbnails.h"

namespace {

// The QuickTime picture of the description's bitmap, or nil.
PicHandle PictureOfBitmap(const REALpictureDescription& description) {
  HGLOBAL bitmap = description.pictureData;
  void* bits = bitmap != nullptr ? GlobalLock(bitmap) : nullptr;
  if (bits == nullptr) return nullptr;
  PicHandle picture = GetPICTFromDIB(static_cast<BITMAPINFO*>(bits));
  GlobalUnlock(bitmap);
  return picture;
}

}  // namespace

REALpicture PictureThumbnail(REALpicture picture) {
  if (picture == nullptr) return nullptr;
  REALpictureDescription description{};
  lockPictureDescription(picture, &description);
  if (description.pictureType == kREALPictureNone) return nullptr;  // nothing was locked
  REALpicture result = nullptr;
  PicHandle original = description.pictureType == kREALPictureWin32DIB ? PictureOfBitmap(description) : nullptr;
  if (original != nullptr) {
    result = Thumbnail(
        [original](PicHandle thumbnail) { return MakeThumbnailFromPicture(original, 0, thumbnail, nullptr); });
    KillPicture(original);
  }
  unlockPictureDescription(picture);
  return result;
}
