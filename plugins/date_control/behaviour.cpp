// What the host calls through the control's behaviour table: making and freeing an
// instance, opening and closing it, drawing, state changes, focus and keys.
#include "behaviour.h"

#include <initializer_list>

#include "host_binding.h"

namespace {

// WM_PRINT: the frame, the inside, the background, and any windows of its own.
constexpr LPARAM kPrintEverything = PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN | PRF_OWNED;

// What StateChanged is told changed.
enum : uint32_t { kEnabledChanged = 2, kVisibleChanged = 4, kBoundsChanged = 8 };

void EnableAsTheHostSays(DateControlData* data) {
  EnableWindow(data->picker, REALGetControlEnabled(data->control) ? TRUE : FALSE);
}

// The ASCII arrows 28 to 31: left, right, up and down.
WPARAM VirtualKeyOfArrow(int32_t key) {
  // The table is needed because the orders differ: the ASCII arrows run left, right, up, down, the
  // virtual keys left, up, right, down. Key 30 picks index 2, VK_UP. The caller must have checked
  // that the key is from 28 to 31.
  static const WPARAM kVirtualKeys[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN};
  return kVirtualKeys[key - 28];
}

}  // namespace

// Sets only the property values and the link back to the control. The picker, its font and the
// events are left to DateControlOpen. The three font names are held until the destructor unlocks
// them.
void DateControlConstructor(REALobject control) {
  DateControlData* data = DateControlOf(control);
  data->macTextFont = bound::PluginDefaultControlFont();
  data->linuxTextFont = bound::PluginDefaultControlFont();
  data->macTextSize = data->linuxTextSize = bound::PluginDefaultControlFontSize();
  data->macFontBold = data->linuxFontBold = false;
  // "System" at 12, not bold, is a combination for which ApplyFont creates no font and leaves the
  // picker its own.
  data->winTextFont = bound::REALBuildString("System", 6);
  data->winTextSize = 12;
  data->winFontBold = false;
  data->date = SYSTEMTIME{};
  data->focused = 0;
  data->dateFormat = 0;
  data->emptyDates = data->checked = false;
  data->control = control;
}

// A control the host frees without closing it (the IDE's, drawn but never placed) still
// has the picker its drawing made.
void DateControlDestructor(REALobject control) {
  DateControlData* data = DateControlOf(control);
  DestroyPicker(data);
  for (REALstring* name : {&data->macTextFont, &data->linuxTextFont, &data->winTextFont}) {
    bound::REALUnlockString(*name);
    *name = nullptr;
  }
}

// A picker the IDE's drawing made before the control was placed goes: the first redraw
// makes the control's picker on its window.
void DateControlOpen(REALobject control) {
  DateControlData* data = DateControlOf(control);
  DestroyPicker(data);
  data->reserved = 0;
  for (int event = 0; event < kEventCount; ++event) {
    data->events[event] = GetEventInstance(control, DateControlEventWord(static_cast<DateControlEvent>(event)));
  }
}

void DateControlClose(REALobject control) { DestroyPicker(DateControlOf(control)); }

void DateControlRedraw(REALobject control, REALgraphics graphics) {
  DateControlData* data = DateControlOf(control);
  // From version 5.0 on, a redraw only makes a missing picker; moving and enabling an existing one
  // is left to DateControlStateChanged. Older hosts get both on each redraw.
  if (HostVersion() >= 5.0) {
    if (data->picker == nullptr) CreatePickerFor(data, graphics);
    return;
  }
  if (data->picker == nullptr) {
    CreatePickerFor(data, graphics);
  } else {
    Reposition(data);
  }
  // Tested again because the picker may still be null after the attempt to create it.
  if (data->picker != nullptr) EnableAsTheHostSays(data);
}

void DateControlDrawInto(REALobject control, REALgraphics graphics) {
  DateControlData* data = DateControlOf(control);
  REALcontrolRect bounds{};
  GetControlBounds(control, &bounds);
  if (data->picker == nullptr) CreatePickerFor(data, graphics);
  Reposition(data);
  HDC dc = static_cast<HDC>(REALGraphicsDC(graphics));
  POINT previous{};
  // The picker paints from its own 0,0, so the origin is moved to the control's corner: with
  // bounds at 20,30 its first pixel lands there. The old origin is put back afterwards because the
  // context belongs to the host's graphics.
  SetViewportOrgEx(dc, bounds.left, bounds.top, &previous);
  SendMessageA(data->picker, WM_PRINT, reinterpret_cast<WPARAM>(dc), kPrintEverything);
  SetViewportOrgEx(dc, previous.x, previous.y, nullptr);
}

RBBoolean DateControlMouseDown(REALobject, int32_t, int32_t) { return false; }
void DateControlMouseDrag(REALobject, int32_t, int32_t) {}
void DateControlMouseUp(REALobject, int32_t, int32_t) {}

// `changed` is a set of bits, so one call can carry several changes: 12 shows or hides the picker
// and then repositions it.
void DateControlStateChanged(REALobject control, uint32_t changed) {
  DateControlData* data = DateControlOf(control);
  if (data->picker == nullptr) return;
  if (changed & kEnabledChanged) EnableAsTheHostSays(data);
  if (changed & kVisibleChanged) {
    // A control that is itself visible must still be hidden while its tab panel is not the one
    // showing.
    const bool shown = GetControlVisible(control) && GetTabPanelVisible(control);
    ShowWindow(data->picker, shown ? SW_SHOW : SW_HIDE);
  }
  if (changed & kBoundsChanged) Reposition(data);
}

void DateControlGainedFocus(REALobject control) {
  DateControlData* data = DateControlOf(control);
  // Set before SetFocus, which sends its focus messages before it returns, so code run by them
  // already sees the control as focused.
  data->focused = 1;
  if (data->picker != nullptr) SetFocus(data->picker);
  REALSetControlFocus(control, true);
  Raise(data, kGotFocus);
}

void DateControlLostFocus(REALobject control) {
  DateControlData* data = DateControlOf(control);
  data->focused = 0;
  Raise(data, kLostFocus);
}

// A newer host's ASCII arrows become the picker's arrow keys; the virtual arrow keys go to
// the picker as they are.
RBBoolean DateControlKeyDown(REALobject control, int32_t key) {
  // Zero stands for a key the picker does not take. Key 28 becomes VK_LEFT on a host above 2000.0
  // but is declined on an older one; 37 to 40 pass through on either; 65 is declined.
  DateControlData* data = DateControlOf(control);
  WPARAM virtualKey = 0;
  if (key >= 28 && key <= 31 && HostVersion() > 2000.0) virtualKey = VirtualKeyOfArrow(key);
  if (key >= VK_LEFT && key <= VK_DOWN) virtualKey = static_cast<WPARAM>(key);
  if (virtualKey == 0) return false;
  SendMessageA(data->picker, WM_KEYDOWN, virtualKey, 0);
  return true;
}

void* DateControlOwnWindow(REALobject) { return nullptr; }
