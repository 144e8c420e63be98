#include "controls.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

#include <allocation_faults.h>

#include "entry.h"
#include "pictures.h"
#include "system_windows.h"

namespace rbhost {

namespace {

// Positions of the behaviour table, counted from 0 (the first position is 0).
enum Behaviour : int {
  // These values index the table directly, while Describe prints positions counted from 1, so
  // kRedraw appears there as 3.
  kRedraw = 2,
  kMouseDown = 3,
  kMouseDrag = 4,
  kMouseUp = 5,
  kGainedFocus = 6,
  kLostFocus = 7,
  kKeyDown = 8,
  kOpen = 9,
  kClose = 10,
  kDrawInto = 12,
  kStateChanged = 19,
  kOwnWindow = 21,
};

// What StateChanged is told changed.
enum : uint32_t { kEnabledChanged = 2, kVisibleChanged = 4, kBoundsChanged = 8 };

// The record comes from the nearest class up the super chain that has one, so an instance of a
// class derived from a control uses its ancestor's table. An object that is not live, or whose
// chain holds no control, has no record.
const REALcontrol* RecordOf(const HostState& host, REALobject object) {
  if (!host.isLive(object)) return nullptr;
  for (const ClassInfo* c = &host.classOf(object); c != nullptr; c = c->super) {
    if (c->control != nullptr) return c->control;
  }
  return nullptr;
}

// The object's built-in fields are taken as ControlFields only once RecordOf has found a control
// record, because other built-in classes keep different fields in the same place.
ControlFields* FieldsOfControl(HostState& host, REALobject control) {
  return RecordOf(host, control) != nullptr ? host.builtInFields<ControlFields>(control) : nullptr;
}

// Throws for an object that is no control, but does not check that the control is on a window;
// callers that need that test `window` themselves.
ControlFields& PlacedFields(HostState& host, REALobject control) {
  ControlFields* fields = FieldsOfControl(host, control);
  if (fields == nullptr) throw HostError("not a control");
  return *fields;
}

// Calls the function at `position` with the control and `args`; a position the control
// leaves empty answers the type's empty value. The control's work may be made to fail.
template <typename Result = void, typename... Args>
Result CallBehaviour(HostState& host, REALobject control, int position, Args... args) {
  // The signature called is the control followed by the types of `args` exactly as passed. The
  // table holds untyped pointers, so the compiler cannot catch a wrong argument type or count:
  // both must match what the position expects at each call site.
  const REALcontrol* record = RecordOf(host, control);
  const auto* table = record != nullptr ? static_cast<void* const*>(record->behaviour) : nullptr;
  void* function = table != nullptr ? table[position] : nullptr;
  if (function == nullptr) return Result();
  // Opened after the empty positions have returned and destroyed once the function has returned,
  // so it spans just the control's own work.
  kzv::faults::FaultWindow window;
  return reinterpret_cast<Result (*)(REALobject, Args...)>(function)(control, args...);
}

HWND SystemWindowOf(HostState& host, REALobject window) {
  if (window == nullptr || !host.isLive(window)) return nullptr;
  return static_cast<HWND>(host.builtInFields<WindowFields>(window)->handle);
}

// Draws the control with a graphics of its window, whose device context belongs to the
// window's system window.
void Redraw(HostState& host, REALobject control) {
  HWND window = SystemWindowOf(host, PlacedFields(host, control).window);
  REALobject graphics = NewWindowGraphics(host, window);
  if (graphics == nullptr) return;
  CallBehaviour(host, control, kRedraw, graphics);
  // Gives back the reference that came with the new graphics; the early return above has none to
  // give back.
  host.unlock(graphics);
}

// The flag is cleared before LostFocus is called, so a function that drops the focus again from
// inside that call finds nothing to do instead of recursing.
void Unfocus(HostState& host, REALobject control) {
  ControlFields& fields = PlacedFields(host, control);
  if (!fields.focused) return;
  fields.focused = 0;
  CallBehaviour(host, control, kLostFocus);
}

// The focus moves to the control from whichever control of its window had it.
void Focus(HostState& host, REALobject control) {
  ControlFields& fields = PlacedFields(host, control);
  if (fields.focused || fields.window == nullptr) return;
  // Walks a copy, because a LostFocus function may lead to a control being closed, and Close
  // erases from placedControls.
  for (REALobject other : std::vector<REALobject>(host.placedControls)) {
    if (other != control && host.builtInFields<ControlFields>(other)->window == fields.window) Unfocus(host, other);
  }
  // Set after the others have lost the focus, so LostFocus runs before GainedFocus and two
  // controls of one window are not both marked at that point.
  fields.focused = 1;
  CallBehaviour(host, control, kGainedFocus);
}

// Does nothing for a control that is on no window, which makes a second close harmless. A focused
// control loses its mark here without a LostFocus call.
void Close(HostState& host, REALobject control) {
  ControlFields& fields = PlacedFields(host, control);
  if (fields.window == nullptr) return;
  // Called while `window` is still set, so the control's close function can still ask for its
  // bounds and its system window.
  CallBehaviour(host, control, kClose);
  fields.window = nullptr;
  fields.focused = 0;
  fields.closed = 1;
  auto& placed = host.placedControls;
  placed.erase(std::remove(placed.begin(), placed.end(), control), placed.end());
  // Gives back the reference taken when the control was placed. It comes last because the object
  // may go with it, and `fields` points into that object.
  host.unlock(control);
}

// A control on no window is not told, though the callers have already stored the new state; it can
// read that state once it is opened.
void ChangeState(HostState& host, REALobject control, uint32_t changed) {
  if (PlacedFields(host, control).window != nullptr) CallBehaviour(host, control, kStateChanged, changed);
}

// The bounds are kept as the 16-bit rectangle plug-ins read: each side the nearest value it
// holds. The right and bottom edges are summed in 64 bits, which no pair of 32-bit values
// overflows.
int16_t Coordinate(int64_t value) { return static_cast<int16_t>(std::clamp<int64_t>(value, INT16_MIN, INT16_MAX)); }

void KeepBounds(ControlFields& fields, const ControlBounds& bounds) {
  fields.left = Coordinate(bounds.left);
  fields.top = Coordinate(bounds.top);
  fields.right = Coordinate(int64_t{bounds.left} + bounds.width);
  fields.bottom = Coordinate(int64_t{bounds.top} + bounds.height);
}

// Entries. A control that is no control answers as a hidden, disabled control without
// bounds or window.

RBBoolean REALinRuntime(HostState& host) { return host.inRuntime; }

// Fills the rectangle in the order top, left, bottom, right. A null `bounds` is ignored.
void GetControlBounds(HostState& host, REALobject control, REALcontrolRect* bounds) {
  if (bounds == nullptr) return;
  const ControlFields* fields = FieldsOfControl(host, control);
  *bounds =
      fields != nullptr ? REALcontrolRect{fields->top, fields->left, fields->bottom, fields->right} : REALcontrolRect{};
}

RBBoolean GetControlVisible(HostState& host, REALobject control) {
  const ControlFields* fields = FieldsOfControl(host, control);
  return fields != nullptr && fields->visible;
}

RBBoolean REALGetControlEnabled(HostState& host, REALobject control) {
  const ControlFields* fields = FieldsOfControl(host, control);
  return fields != nullptr && fields->enabled;
}

RBBoolean GetTabPanelVisible(HostState& host, REALobject control) {
  const ControlFields* fields = FieldsOfControl(host, control);
  return fields != nullptr && fields->tabPanelVisible;
}

// The control's own system window when it has one, else that of its window.
void* GetControlHWND(HostState& host, REALobject control) {
  ControlFields* fields = FieldsOfControl(host, control);
  if (fields == nullptr) return nullptr;
  // The control is asked first; an empty position or a null answer falls through to the system
  // window of the window it is on, which is null for an unplaced control.
  if (void* own = CallBehaviour<void*>(host, control, kOwnWindow)) return own;
  return SystemWindowOf(host, fields->window);
}

void REALSetControlFocus(HostState& host, REALobject control, RBBoolean focus) {
  // Focus and Unfocus throw for an object that is no control, so the entry filters such objects
  // out first and returns quietly.
  if (FieldsOfControl(host, control) == nullptr) return;
  if (focus) {
    Focus(host, control);
  } else {
    Unfocus(host, control);
  }
}

// The character set of the system's fonts.
int32_t REALGetWin32Charset(HostState&) { return DEFAULT_CHARSET; }

// Strings compare as REALbasic's = compares them: without case; nil is empty.
int32_t RuntimeStringCompare(HostState& host, REALstring a, REALstring b) {
  // The text starts one byte into `buffer`, and its length comes from the record, so zero bytes
  // inside it count. Encodings are not compared or converted: the bytes decide.
  auto text = [&](REALstring s) {
    return host.isLive(s) ? std::string(reinterpret_cast<char*>(s->buffer + 1), s->length) : std::string();
  };
  std::string left = text(a), right = text(b);
  for (std::string* s : {&left, &right}) {
    for (char& c : *s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  // Reduces the result to -1, 0 or 1. "Abc" and "aBD" fold to "abc" and "abd", which gives -1.
  return left.compare(right) < 0 ? -1 : left == right ? 0 : 1;
}

// The font controls show text in unless the program chooses one; size 0 is the system's.
REALstring PluginDefaultControlFont(HostState& host) { return host.newString("System", 6, kREALEncodingASCII); }
int32_t PluginDefaultControlFontSize(HostState&) { return 0; }

}  // namespace

// A new control starts on no window with empty bounds, enabled, visible and with its tab panel
// visible, neither focused nor closed. The values are positional and must follow the field order
// of ControlFields.
void InitializeControl(HostState& host, REALobject control) {
  *host.builtInFields<ControlFields>(control) = ControlFields{nullptr, 0, 0, 0, 0, 1, 1, 1, 0, 0};
}

void CloseControlsOn(HostState& host, REALobject window) {
  // Close erases from placedControls, so the loop runs over a copy.
  for (REALobject control : std::vector<REALobject>(host.placedControls)) {
    if (host.builtInFields<ControlFields>(control)->window == window) Close(host, control);
  }
}

// Sweep points: the one entry that makes something. The others answer what the host
// knows of a control.
EntryTable ControlEntries() {
  static const EntryAddress kEntries[] = {
      Entry<&REALinRuntime>("REALinRuntime", Sweep::NotAPoint),
      Entry<&GetControlBounds>("GetControlBounds"),
      Entry<&GetControlVisible>("GetControlVisible", Sweep::NotAPoint),
      Entry<&REALGetControlEnabled>("REALGetControlEnabled", Sweep::NotAPoint),
      Entry<&GetTabPanelVisible>("GetTabPanelVisible", Sweep::NotAPoint),
      Entry<&GetControlHWND>("GetControlHWND", Sweep::NotAPoint),
      Entry<&REALSetControlFocus>("REALSetControlFocus"),
      Entry<&REALGetWin32Charset>("REALGetWin32Charset", Sweep::NotAPoint),
      Entry<&RuntimeStringCompare>("RuntimeStringCompare", Sweep::NotAPoint),
      Entry<&PluginDefaultControlFont>("PluginDefaultControlFont"),
      Entry<&PluginDefaultControlFontSize>("PluginDefaultControlFontSize", Sweep::NotAPoint),
  };
  return Entries(kEntries);
}

void Host::setInRuntime(bool inRuntime) { state_->inRuntime = inRuntime; }

void Host::placeControl(const ObjectRef& control, const ObjectRef& window, int32_t left, int32_t top, int32_t width,
                        int32_t height) {
  HostState& host = *state_;
  ControlFields& fields = PlacedFields(host, control.get());
  if (!window || classOf(window).builtIn != BuiltIn::Window) throw HostError("a control is placed on a window");
  if (fields.window != nullptr || fields.closed) throw HostError("the control was placed before");
  fields.window = window.get();
  KeepBounds(fields, {left, top, width, height});
  host.placedControls.push_back(control.get());
  host.lock(control.get());
  CallBehaviour(host, control.get(), kOpen);
  Redraw(host, control.get());
}

void Host::redrawControl(const ObjectRef& control) {
  if (PlacedFields(*state_, control.get()).window == nullptr) throw HostError("the control is on no window");
  Redraw(*state_, control.get());
}

// The control need not be on a window here, unlike in redrawControl; the bare PlacedFields call is
// there for its exception.
void Host::drawControlInto(const ObjectRef& control, const ObjectRef& graphics) {
  PlacedFields(*state_, control.get());
  if (!graphics || classOf(graphics).builtIn != BuiltIn::Graphics) throw HostError("DrawInto needs a graphics");
  CallBehaviour(*state_, control.get(), kDrawInto, graphics.get());
}

ControlBounds Host::controlBounds(const ObjectRef& control) const {
  const ControlFields& fields = PlacedFields(*state_, control.get());
  return {fields.left, fields.top, fields.right - fields.left, fields.bottom - fields.top};
}

void Host::setControlBounds(const ObjectRef& control, const ControlBounds& bounds) {
  KeepBounds(PlacedFields(*state_, control.get()), bounds);
  ChangeState(*state_, control.get(), kBoundsChanged);
}

bool Host::controlEnabled(const ObjectRef& control) const { return PlacedFields(*state_, control.get()).enabled; }
bool Host::controlVisible(const ObjectRef& control) const { return PlacedFields(*state_, control.get()).visible; }
bool Host::controlFocused(const ObjectRef& control) const { return PlacedFields(*state_, control.get()).focused; }

// StateChanged is called even when the value is the same as before, and after the field is
// written, so the control reads the new state.
void Host::setControlEnabled(const ObjectRef& control, bool enabled) {
  PlacedFields(*state_, control.get()).enabled = enabled;
  ChangeState(*state_, control.get(), kEnabledChanged);
}

void Host::setControlVisible(const ObjectRef& control, bool visible) {
  PlacedFields(*state_, control.get()).visible = visible;
  ChangeState(*state_, control.get(), kVisibleChanged);
}

// Kept apart from the control's own `visible`, yet reported with the same flag, so a control has
// to query both states to learn which one changed.
void Host::setTabPanelVisible(const ObjectRef& control, bool visible) {
  PlacedFields(*state_, control.get()).tabPanelVisible = visible;
  ChangeState(*state_, control.get(), kVisibleChanged);
}

// Throws for a control on no window, where the entry it calls would ignore the request to focus.
void Host::focusControl(const ObjectRef& control, bool focus) {
  if (PlacedFields(*state_, control.get()).window == nullptr) throw HostError("the control is on no window");
  REALSetControlFocus(*state_, control.get(), focus);
}

bool Host::controlKeyDown(const ObjectRef& control, int32_t key) {
  PlacedFields(*state_, control.get());
  // False also when the control has no KeyDown function, since an empty position answers 0.
  return CallBehaviour<RBBoolean>(*state_, control.get(), kKeyDown, key) != 0;
}

// A press the control takes is followed by its drag and release at the same place.
bool Host::controlClick(const ObjectRef& control, int32_t x, int32_t y) {
  // Checks just that the object is a control. Without a MouseDown function the press counts as not
  // taken, and neither drag nor release follows.
  PlacedFields(*state_, control.get());
  if (CallBehaviour<RBBoolean>(*state_, control.get(), kMouseDown, x, y) == 0) return false;
  CallBehaviour(*state_, control.get(), kMouseDrag, x, y);
  CallBehaviour(*state_, control.get(), kMouseUp, x, y);
  return true;
}

void Host::closeControl(const ObjectRef& control) { Close(*state_, control.get()); }

}  // namespace rbhost
