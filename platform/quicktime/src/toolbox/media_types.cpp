#include "toolbox/media_types.h"

namespace qtimpl {

namespace {

const std::vector<MediaType> kMediaTypes = {
    {FOUR_CHAR_CODE("vide"), "Apple Video Media Handler", true, false},
    {FOUR_CHAR_CODE("soun"), "Apple Sound Media Handler", false, true},
    {FOUR_CHAR_CODE("text"), "Apple Text Media Handler", true, false},
    {FOUR_CHAR_CODE("sbtl"), "Apple Subtitle Media Handler", true, false},
    {FOUR_CHAR_CODE("tmcd"), "Apple Time Code Media Handler", false, false},
    {FOUR_CHAR_CODE("musi"), "Apple Music Media Handler", false, true},
    {FOUR_CHAR_CODE("strm"), "Apple Streaming Media Handler", true, true},
    {FOUR_CHAR_CODE("sprt"), "Apple Sprite Media Handler", true, false},
    {FOUR_CHAR_CODE("qd3d"), "Apple 3D Media Handler", true, false},
    {FOUR_CHAR_CODE("flsh"), "Apple Flash Media Handler", true, true},
    {FOUR_CHAR_CODE("mpeg"), "Apple MPEG Media Handler", true, true},
    {FOUR_CHAR_CODE("hint"), "Apple Hint Media Handler", false, false},
    {FOUR_CHAR_CODE("meta"), "Apple Metadata Media Handler", false, false},
};

}  // namespace

const std::vector<MediaType>& MediaTypes() { return kMediaTypes; }

const MediaType* FindMediaType(OSType type) {
  for (const MediaType& media : kMediaTypes) {
    if (media.type == type) return &media;
  }
  return nullptr;
}

bool HasCharacteristic(OSType mediaType, OSType characteristic) {
  const MediaType* media = FindMediaType(mediaType);
  if (media == nullptr) return false;
  return (characteristic == kVisualCharacteristic && media->visual) ||
         (characteristic == kAudioCharacteristic && media->audible);
}

}  // namespace qtimpl
