// The functions KZVResPlugin registers: DisplayKZV's and ResolutionKZV's members, their
// constructors and destructors, and the global methods. An object the program made with
// New has no native object: its members answer 0, nil or false and do nothing.
#include <rb/global_buffer.h>
#include <rb/plugin.h>

#include <cstring>

#include "display.h"
#include "display_members.h"
#include "global_object.h"
#include "switching.h"

namespace {

DisplayDevice* DeviceOf(REALobject display) {
  const DisplayFields* fields = DisplayData(display);
  return fields->valid != 0 ? fields->device : nullptr;
}

// A resolution for the mode `select`(device, &mode, &index) picks; nil when it finds none.
template <typename Select>
REALobject ResolutionFrom(REALobject display, Select select) {
  DisplayDevice* device = DeviceOf(display);
  if (device == nullptr) return nullptr;
  ModeRecord mode;
  int16_t index = -1;
  if (select(*device, &mode, &index) != 0) return nullptr;
  return ResolutionRecord::Make(device, mode, index);
}

double Level(int32_t intensity) { return intensity / 1000.0; }

}  // namespace

void DisplayConstructor(REALobject display) { DisplayData(display)->valid = 0; }

// Forgets the display in the table and destroys its device, which fades a dimmed screen
// back; the display mode stays as it is.
void DisplayDestructor(REALobject display) {
  DisplayFields* fields = DisplayData(display);
  if (fields->valid == 0) return;
  DisplayDevice* device = fields->device;
  fields->valid = 0;
  const int32_t number = fields->displayNumber;
  if (number >= 0 && number < kDisplayCount && gDisplays[number] == display) gDisplays[number] = nullptr;
  DeleteGlobalObject(device);
  fields->valid = 0;
  fields->device = nullptr;
}

int32_t DisplayResolutionCount(REALobject display, RBBoolean) {
  DisplayDevice* device = DeviceOf(display);
  return device != nullptr ? device->ModeCount() : 0;
}

int32_t DisplayResolutionCountOfDepth(REALobject display, int32_t depth, RBBoolean) {
  DisplayDevice* device = DeviceOf(display);
  return device != nullptr ? device->ModeCountOfDepth(depth) : 0;
}

REALobject DisplayGetResolution(REALobject display, int32_t num) {
  return ResolutionFrom(display, [num](DisplayDevice& device, ModeRecord* mode, int16_t* index) {
    return device.CopyMode(static_cast<int16_t>(num), mode, index);
  });
}

// While the display is taken to be in the registry mode, the mode is read from the system.
REALobject DisplayGetCurrentResolution(REALobject display) {
  return ResolutionFrom(display, [](DisplayDevice& device, ModeRecord* mode, int16_t* index) {
    const int32_t found = device.CopyCurrentMode(mode, index);
    if (device.atDefault) *index = -1;
    return found;
  });
}

REALobject DisplayGetBestResolution(REALobject display, int32_t width, int32_t height, int32_t depth, RBBoolean safe) {
  return ResolutionFrom(display, [=](DisplayDevice& device, ModeRecord* mode, int16_t* index) {
    return device.BestModeForSizeAndDepth(width, height, depth, safe != 0, mode, index);
  });
}

REALobject DisplayGetBestResolutionForSize(REALobject display, int32_t width, int32_t height, RBBoolean safe) {
  return ResolutionFrom(display, [=](DisplayDevice& device, ModeRecord* mode, int16_t* index) {
    return device.BestModeForSize(width, height, safe != 0, mode, index);
  });
}

REALobject DisplayGetLargestResolutionForDepth(REALobject display, int32_t depth, RBBoolean safe) {
  return ResolutionFrom(display, [=](DisplayDevice& device, ModeRecord* mode, int16_t* index) {
    return device.LargestModeForDepth(depth, safe != 0, mode, index);
  });
}

REALobject DisplayGetLargestResolution(REALobject display, RBBoolean safe) {
  return ResolutionFrom(display, [=](DisplayDevice& device, ModeRecord* mode, int16_t* index) {
    return device.LargestMode(safe != 0, mode, index);
  });
}

RBBoolean DisplaySwitchTo(REALobject display, int32_t width, int32_t height, int32_t depth, RBBoolean safe) {
  DisplayDevice* device = DeviceOf(display);
  return device != nullptr && SwitchDisplayTo(device, width, height, depth, safe != 0);
}

void DisplayFadeGamma(REALobject display, int32_t intensity, int32_t color) {
  DisplayDevice* device = DeviceOf(display);
  if (device != nullptr) device->SetGamma(Level(intensity), color);
}

void DisplayFadeGammaTo(REALobject display, int32_t intensity, int32_t color, int32_t ticks) {
  DisplayDevice* device = DeviceOf(display);
  if (device == nullptr) return;
  if (ticks > 0) {
    device->FadeGammaTo(Level(intensity), color, ticks / 1000.0);
  } else {
    device->SetGamma(Level(intensity), color);
  }
}

// The screen's ramp as it is now; nil when the system reports none.
REALmemoryBlock DisplayNativeGamma(REALobject display) {
  DisplayDevice* device = DeviceOf(display);
  if (device == nullptr) return nullptr;
  GlobalBuffer ramp(kRampBlockSize);
  if (!ramp || !device->ReadNativeGamma(static_cast<float*>(ramp.get()))) return nullptr;
  return MemoryBlockFromBytes(ramp.get(), kRampBlockSize);
}

// Writes a whole ramp block to the screen. A block known to be shorter than a ramp is
// ignored rather than read beyond its end.
void DisplaySetNativeGamma(REALobject display, REALmemoryBlock block) {
  DisplayDevice* device = DeviceOf(display);
  if (device == nullptr || block == nullptr) return;
  const void* bytes = memoryBlockGetPtr(block);
  if (bytes == nullptr) return;
  if (memoryBlockGetSize.available()) {
    const int32_t size = memoryBlockGetSize(block);
    if (size >= 0 && size < kRampBlockSize) return;
  }
  GlobalBuffer ramp(kRampBlockSize);
  if (!ramp) return;
  std::memcpy(ramp.get(), bytes, kRampBlockSize);
  device->WriteNativeGamma(static_cast<const float*>(ramp.get()));
}

void DisplayUpdate(REALobject display) {
  DisplayDevice* device = DeviceOf(display);
  if (device != nullptr) device->Update();
}

void ResolutionConstructor(REALobject resolution) { ResolutionData(resolution)->valid = 0; }

void ResolutionDestructor(REALobject resolution) {
  ResolutionFields* fields = ResolutionData(resolution);
  if (fields->valid == 0) return;
  ResolutionRecord* record = fields->record;
  fields->valid = 0;
  fields->record = nullptr;
  DeleteGlobalObject(record);
}

RBBoolean ResolutionSwitch(REALobject resolution) {
  const ResolutionFields* fields = ResolutionData(resolution);
  return fields->valid != 0 && fields->record->Switch();
}

int32_t DisplayCount() { return kDisplayCount; }

REALobject GetDisplay(int32_t num) {
  if (num < 0 || num > kDisplayCount - 1) return nullptr;
  if (gDisplays[num] != nullptr) {
    REALLockObject(gDisplays[num]);
    return gDisplays[num];
  }
  DisplayDevice* device = DisplayDevice::Create(static_cast<int16_t>(num));
  if (device == nullptr) return nullptr;
  gDisplays[num] = device->hostObject;
  return device->hostObject;
}
