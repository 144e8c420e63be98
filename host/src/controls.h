// Controls: instances of a control a plug-in registered, placed on a window. The host
// keeps each placed control's bounds, enabled and visible states, its tab panel's
// visibility and whether it has the focus, and calls the control's behaviour table as a
// REALbasic host does: opened when placed, drawn with a graphics of its window, told of
// state changes, focus and keys, closed with its window.
#pragma once

#include <cstdint>

#include "state.h"

namespace rbhost {

// A control's own fields in the object header (from kBuiltInFieldsOffset).
struct ControlFields {
  REALobject window;  // the window it is on, which holds a reference to it; null when none
  int16_t top;
  int16_t left;
  int16_t bottom;
  int16_t right;
  uint8_t enabled;
  uint8_t visible;
  uint8_t tabPanelVisible;
  uint8_t focused;
  uint8_t closed;  // placed once and closed since: it is never placed again
};

void InitializeControl(HostState& host, REALobject control);
// Closes the controls on a window that is closing, in the order they were placed.
void CloseControlsOn(HostState& host, REALobject window);

}  // namespace rbhost
