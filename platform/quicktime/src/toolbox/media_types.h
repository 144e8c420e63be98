// The media handlers the toolbox knows, by media type: their names and characteristics.
#pragma once

#include <qt/types.h>

#include <vector>

namespace qtimpl {

constexpr OSType kVisualCharacteristic = FOUR_CHAR_CODE("eyes");
constexpr OSType kAudioCharacteristic = FOUR_CHAR_CODE("ears");

struct MediaType {
  OSType type;
  const char* handlerName;
  bool visual;
  bool audible;
};

// The handler of a media type; null for a type no handler of ours plays.
const MediaType* FindMediaType(OSType type);
const std::vector<MediaType>& MediaTypes();
bool HasCharacteristic(OSType mediaType, OSType characteristic);

}  // namespace qtimpl
