// A track's media as QTTrackKZV shows it: its type, handler, files and sample description
// count, and the graphics mode its handler draws with.
#include <rb/four_char_codes.h>
#include <rb/global_buffer.h>

#include <qt/helpers.h>

#include "track_functions.h"
#include "track_objects.h"

namespace {

constexpr OSType kAlias = FOUR_CHAR_CODE("alis");
constexpr size_t kPathBuffer = 1024;

// The file an alias leads to; nil when it leads to none.
REALfolderItem FileOfAlias(Handle alias) {
  FSSpec spec{};
  if (ResolveAlias(nullptr, alias, &spec, nullptr) != noErr) return nullptr;
  GlobalBuffer path(kPathBuffer);
  if (!path || FSSpecToNativePathName(&spec, path.chars(), kPathBuffer, 0) != noErr) return nullptr;
  return FolderItemFromPath(path.chars());
}

}  // namespace

REALstring TrackMediaType(REALobject object) {
  const Media media = MediaOf(object);
  if (media == nullptr) return nullptr;
  OSType type = 0;
  GetMediaHandlerDescription(media, &type, nullptr, nullptr);
  return StringFromOSType(type);
}

int32_t TrackMediaHandlerHandle(REALobject object) {
  return static_cast<int32_t>(reinterpret_cast<intptr_t>(HandlerOf(object)));
}

int32_t TrackMediaHandle(REALobject object) {
  return static_cast<int32_t>(reinterpret_cast<intptr_t>(MediaOf(object)));
}

int32_t TrackFileCount(REALobject object) {
  const Media media = MediaOf(object);
  short count = 0;
  if (media == nullptr || GetMediaDataRefCount(media, &count) != noErr) return 0;
  return count;
}

// Only an alias leads to a file.
REALfolderItem TrackFile(REALobject object, int32_t index) {
  const Media media = MediaOf(object);
  if (media == nullptr) return nullptr;
  Handle reference = nullptr;
  OSType type = 0;
  if (GetMediaDataRef(media, static_cast<short>(index), &reference, &type, nullptr) != noErr || reference == nullptr)
    return nullptr;
  REALfolderItem file = type == kAlias ? FileOfAlias(reference) : nullptr;
  DisposeHandle(reference);
  return file;
}

int32_t TrackSampleDescriptionCount(REALobject object) {
  const Media media = MediaOf(object);
  return media != nullptr ? GetMediaSampleDescriptionCount(media) : 0;
}

void MediaSetGraphicsModeTo(REALobject object, int32_t mode, int32_t color) {
  TrackFields* fields = TrackData(object);
  fields->lastError = -1;
  const MediaHandler handler = HandlerOf(object);
  if (handler == nullptr) return;
  const RGBColor opColor = RGBColorOf(color);
  fields->lastError = MediaSetGraphicsMode(handler, mode, &opColor);
}

// The colour is the program's own value: it receives nothing.
void MediaGetGraphicsModeOf(REALobject object, int32_t* mode, int32_t) {
  TrackFields* fields = TrackData(object);
  fields->lastError = -1;
  *mode = 0;
  const MediaHandler handler = HandlerOf(object);
  if (handler == nullptr) return;
  long graphicsMode = 0;
  RGBColor opColor{};
  fields->lastError = MediaGetGraphicsMode(handler, &graphicsMode, &opColor);
  if (fields->lastError == noErr) *mode = graphicsMode;
}
