// The system window behind each Window object, made on the Win32 substitute's windows
// when the object is made and destroyed when it is freed or closed.
#pragma once

#include "state.h"

namespace rbhost {

// A window's own field in the object header; null when it has no system window (it could
// not be made, or the window was closed).
struct WindowFields {
  void* handle;
};

void InitializeWindow(HostState& host, REALobject window);
void ReleaseWindow(HostState& host, REALobject window);

}  // namespace rbhost
