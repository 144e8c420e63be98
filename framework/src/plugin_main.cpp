#include "rb/plugin.h"

namespace {
REALResolver gResolver = nullptr;
}

void* rb::ResolveHostEntry(const char* name) {
  return gResolver != nullptr ? gResolver(name) : nullptr;
}

__attribute__((weak)) int32_t PluginInterfaceVersion() { return 9; }

extern "C" __attribute__((visibility("default"))) void REALPluginMain(REALResolver resolver) {
  gResolver = resolver;
  // Asked directly rather than through a cached wrapper: it is called exactly once.
  auto announce = reinterpret_cast<void (*)(int32_t)>(rb::ResolveHostEntry("RegisterPluginVersion"));
  if (announce != nullptr) announce(PluginInterfaceVersion());
  PluginEntry();
}
