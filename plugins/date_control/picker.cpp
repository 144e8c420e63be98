// The picker window of a date control: made on the window behind the control's graphics,
// subclassed so that its date changes and its focus reach the control, and destroyed
// when the control closes.
//
// Several date controls may have their pickers on one parent window. The parent is
// subclassed once, by the first of them, and given back its own procedure when the last
// goes; a change notification reaches the control whose picker sent it. The parent's
// user data is left to its owner.
//
// A subclassed picker's procedure finds its control in the list of subclassed pickers
// rather than in the picker's user data, which a failed window-long call would leave unset
// or unread; a picker that cannot be subclassed keeps its own procedure.
#include "date_control.h"
#include "host_binding.h"

namespace {

// A parent window that date controls have subclassed, and the controls on it.
struct ParentHook {
  HWND parent;
  WNDPROC original;
  DateControlData* controls;
  ParentHook* next;
};

ParentHook* gParentHooks = nullptr;
DateControlData* gSubclassedPickers = nullptr;

// Takes `item` out of the list that starts at `head` and runs through `next`.
template <typename T>
void Unlink(T*& head, T* item, T* T::*next) {
  for (T** link = &head; *link != nullptr; link = &((*link)->*next)) {
    if (*link == item) {
      *link = item->*next;
      return;
    }
  }
}

ParentHook* HookOf(HWND parent) {
  for (ParentHook* hook = gParentHooks; hook != nullptr; hook = hook->next) {
    if (hook->parent == parent) return hook;
  }
  return nullptr;
}

void Forget(ParentHook* hook) {
  Unlink(gParentHooks, hook, &ParentHook::next);
  GlobalFree(hook);
}

DateControlData* SubclassedControlOf(HWND picker) {
  for (DateControlData* data = gSubclassedPickers; data != nullptr; data = data->nextSubclassed) {
    if (data->picker == picker) return data;
  }
  return nullptr;
}

// A parent that goes while subclassed takes its hook along.
LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ParentHook* hook = HookOf(window);
  if (hook == nullptr) return DefWindowProcA(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    const WNDPROC original = hook->original;
    for (DateControlData* data = hook->controls; data != nullptr; data = data->nextOnParent)
      data->parentProcedure = nullptr;
    Forget(hook);
    return CallWindowProcA(original, window, message, wParam, lParam);
  }
  if (message == WM_NOTIFY && lParam != 0) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header->code == DTN_DATETIMECHANGE) {
      for (DateControlData* data = hook->controls; data != nullptr; data = data->nextOnParent) {
        if (data->picker != header->hwndFrom) continue;
        NoteDateChange(data, reinterpret_cast<const NMDATETIMECHANGE*>(lParam)->st);
        return 0;
      }
    }
  }
  return CallWindowProcA(hook->original, window, message, wParam, lParam);
}

// Tells the host the control has the focus, then hands the message on.
LRESULT CALLBACK PickerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  DateControlData* data = SubclassedControlOf(window);
  if (data == nullptr) return DefWindowProcA(window, message, wParam, lParam);
  const WNDPROC previous = data->pickerProcedure;
  if (message == WM_SETFOCUS) REALSetControlFocus(data->control, true);
  return CallWindowProcA(previous, window, message, wParam, lParam);
}

void SubclassPicker(DateControlData* data) {
  const LONG previous = SetWindowLongTo(data->picker, GWL_WNDPROC, reinterpret_cast<LONG>(&PickerProc));
  if (previous == 0) return;
  data->pickerProcedure = reinterpret_cast<WNDPROC>(previous);
  data->nextSubclassed = gSubclassedPickers;
  gSubclassedPickers = data;
}

void HookParent(DateControlData* data) {
  if (data->parent == nullptr) return;
  ParentHook* hook = HookOf(data->parent);
  if (hook == nullptr) {
    hook = static_cast<ParentHook*>(GlobalAlloc(GPTR, sizeof(ParentHook)));
    if (hook == nullptr) return;
    const LONG original = SetWindowLongTo(data->parent, GWL_WNDPROC, reinterpret_cast<LONG>(&ParentProc));
    if (original == 0) {
      GlobalFree(hook);
      return;
    }
    *hook = {data->parent, reinterpret_cast<WNDPROC>(original), nullptr, gParentHooks};
    gParentHooks = hook;
  }
  data->parentProcedure = hook->original;
  data->nextOnParent = hook->controls;
  hook->controls = data;
}

// The last control on a parent gives it back its procedure, unless another procedure was
// installed over ours since: then ours stays, handing every message on until the parent
// goes.
void UnhookParent(DateControlData* data) {
  ParentHook* hook = HookOf(data->parent);
  if (hook == nullptr) return;
  Unlink(hook->controls, data, &DateControlData::nextOnParent);
  data->nextOnParent = nullptr;
  data->parentProcedure = nullptr;
  if (hook->controls != nullptr) return;
  if (!IsWindow(hook->parent)) return Forget(hook);
  const LONG current = WindowLong(hook->parent, GWL_WNDPROC);
  if (current != 0 && current != reinterpret_cast<LONG>(&ParentProc)) return;
  if (SetWindowLongTo(hook->parent, GWL_WNDPROC, reinterpret_cast<LONG>(hook->original)) != 0) Forget(hook);
}

REALcontrolRect BoundsOf(const DateControlData* data) {
  REALcontrolRect bounds{};
  GetControlBounds(data->control, &bounds);
  return bounds;
}

bool SameDay(const SYSTEMTIME& a, const SYSTEMTIME& b) {
  return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDay == b.wDay;
}

// The IDE of a host above 2000.0 draws controls from a hidden picker on the desktop.
bool DrawsHidden() { return !REALinRuntime() && HostVersion() > 2000.0; }

}  // namespace

void CreatePickerFor(DateControlData* data, REALgraphics graphics) {
  data->parent = WindowFromDC(static_cast<HDC>(REALGraphicsDC(graphics)));
  const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_DATE_CLASSES};
  InitCommonControlsEx(&classes);
  CreatePicker(data);
}

// The picker covers the control's bounds with one pixel to spare on each side.
void CreatePicker(DateControlData* data) {
  const REALcontrolRect bounds = BoundsOf(data);
  const bool hidden = DrawsHidden();
  DWORD style = hidden ? WS_CHILD | WS_BORDER : WS_CHILD | WS_VISIBLE | WS_BORDER;
  if (data->emptyDates) style |= DTS_SHOWNONE;
  const auto instance =
      reinterpret_cast<HINSTANCE>(WindowLong(static_cast<HWND>(GetControlHWND(data->control)), GWL_HINSTANCE));
  data->picker = CreateWindowExA(0, DATETIMEPICK_CLASSA, "DateTime", style, bounds.left - 1, bounds.top - 1,
                                 bounds.right - bounds.left + 2, bounds.bottom - bounds.top + 2,
                                 hidden ? GetDesktopWindow() : data->parent, nullptr, instance, nullptr);
  if (data->picker == nullptr) return;
  EnableWindow(data->picker, REALGetControlEnabled(data->control) ? TRUE : FALSE);
  ApplyDateFormat(data);
  HookParent(data);
  SubclassPicker(data);
  ApplyFont(data);
  if (data->date.wYear != 0 && data->date.wMonth != 0 && data->date.wDay != 0) {
    SendMessageA(data->picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&data->date));
  } else {
    SendMessageA(data->picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&data->date));
  }
  if (data->emptyDates && !data->checked) SendMessageA(data->picker, DTM_SETSYSTEMTIME, GDT_NONE, 0);
}

void DestroyPicker(DateControlData* data) {
  if (data->picker != nullptr) {
    if (data->pickerProcedure != nullptr) {
      SetWindowLongTo(data->picker, GWL_WNDPROC, reinterpret_cast<LONG>(data->pickerProcedure));
    }
    UnhookParent(data);
    DestroyWindow(data->picker);
    Unlink(gSubclassedPickers, data, &DateControlData::nextSubclassed);
  }
  data->picker = nullptr;
  data->pickerProcedure = nullptr;
  if (data->font != nullptr) DeleteObject(data->font);
  data->font = nullptr;
}

void Reposition(DateControlData* data) {
  const REALcontrolRect bounds = BoundsOf(data);
  SetWindowPos(data->picker, nullptr, bounds.left - 1, bounds.top - 1, bounds.right - bounds.left + 2,
               bounds.bottom - bounds.top + 2, SWP_NOZORDER);
}

void SetDate(DateControlData* data, const SYSTEMTIME& date) {
  if (data->picker == nullptr) {
    data->date = date;
    return;
  }
  SendMessageA(data->picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&date));
  NoteDateChange(data, date);
}

void NoteDateChange(DateControlData* data, const SYSTEMTIME& date) {
  SYSTEMTIME shown{};
  if (SendMessageA(data->picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&shown)) == GDT_VALID) {
    if (data->checked && SameDay(data->date, date)) return;
    data->date = date;
    if (Implements(data, kValueChanged)) {
      data->checked = true;
      Raise(data, kValueChanged);
    }
  } else if (data->checked && Implements(data, kValueChanged)) {
    data->checked = false;
    Raise(data, kValueChanged);
  }
}

// Without empty dates the control always holds a date: it cannot be unchecked.
void SetChecked(DateControlData* data, RBBoolean checked) {
  if ((data->checked != 0) == (checked != 0)) return;
  if (!checked && !data->emptyDates) return;
  data->checked = checked ? 1 : 0;
  if (data->picker != nullptr) {
    if (data->checked) {
      SendMessageA(data->picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&data->date));
    } else {
      SendMessageA(data->picker, DTM_SETSYSTEMTIME, GDT_NONE, 0);
    }
  }
  Raise(data, kValueChanged);
}
