// The date-time picker. Each picker keeps a date record, which starts at the local time
// when it is made; with DTS_SHOWNONE, a check box that leaves it without a date (ticked at
// first). The format is the program's or the user's short date. The arrow keys select a
// field (left, right) and step it (up, down); every change a user makes is told to the
// parent with DTN_DATETIMECHANGE, while changes the program makes are not. WM_PRINT draws
// it into a device context.
#include "comctl32/date_picker.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include <commctrl.h>
#include <win32_seam/date_picker.h>

#include "comctl32/date_format.h"
#include "comctl32/picker_drawing.h"
#include "common/errors.h"
#include "common/locale.h"
#include "common/process_wide.h"

namespace win32::comctl32 {

namespace {

struct Picker {
  HWND parent = nullptr;
  UINT_PTR id = 0;
  bool showNone = false;
  bool hasDate = true;
  SYSTEMTIME date{};
  std::optional<std::string> format;  // none: the user's short date
  HFONT font = nullptr;               // none: the system's font
  size_t selected = 0;                // the field the arrow keys step, among the format's fields

  std::vector<FormatPart> parts() const { return parseFormat(format ? *format : userShortDateFormat()); }
};

struct Pickers {
  std::mutex mutex;
  std::map<HWND, Picker> byWindow;
};

Pickers& pickers() { return processWide<Pickers>(); }

// `body`(picker) under the lock, for a live picker; `none` when the window is none.
template <class Result, class Body>
Result withPicker(HWND window, Result none, Body body) {
  Pickers& all = pickers();
  std::lock_guard lock(all.mutex);
  const auto found = all.byWindow.find(window);
  return found == all.byWindow.end() ? none : body(found->second);
}

// What the parent is told of a change.
struct Change {
  HWND parent;
  NMDATETIMECHANGE record;
};

Change changeOf(HWND window, const Picker& picker) {
  return {picker.parent,
          {{window, picker.id, DTN_DATETIMECHANGE}, DWORD(picker.hasDate ? GDT_VALID : GDT_NONE), picker.date}};
}

void tell(Change change) {
  if (change.parent != nullptr) {
    SendMessageA(change.parent, WM_NOTIFY, change.record.nmhdr.idFrom, reinterpret_cast<LPARAM>(&change.record));
  }
}

LRESULT created(HWND window, const CREATESTRUCTA& create) {
  Picker picker;
  picker.parent = create.hwndParent;
  picker.id = reinterpret_cast<UINT_PTR>(create.hMenu);
  picker.showNone = (create.style & DTS_SHOWNONE) != 0;
  GetLocalTime(&picker.date);
  Pickers& all = pickers();
  std::lock_guard lock(all.mutex);
  all.byWindow[window] = picker;
  return TRUE;
}

// Without a record to fill, Windows answers as for a picker without a date.
LRESULT getSystemTime(HWND window, LPARAM lParam) {
  auto* date = reinterpret_cast<SYSTEMTIME*>(lParam);
  return withPicker(window, LRESULT(GDT_ERROR), [&](const Picker& picker) -> LRESULT {
    if (date == nullptr) return GDT_NONE;
    if (!picker.hasDate) return GDT_NONE;
    *date = picker.date;
    return GDT_VALID;
  });
}

LRESULT setSystemTime(HWND window, WPARAM flag, LPARAM lParam) {
  const auto* date = reinterpret_cast<const SYSTEMTIME*>(lParam);
  return withPicker(window, LRESULT(FALSE), [&](Picker& picker) -> LRESULT {
    if (flag == GDT_NONE) {
      if (!picker.showNone) return FALSE;
      picker.hasDate = false;
      return TRUE;
    }
    if (flag != GDT_VALID || date == nullptr || !isPickerDate(*date)) return FALSE;
    picker.date = withDayOfWeek(*date);
    picker.hasDate = true;
    return TRUE;
  });
}

// Left and right select the previous or next field, up and down step it; a picker without
// a date takes no keys.
LRESULT keyDown(HWND window, WPARAM key) {
  std::optional<Change> change = withPicker(window, std::optional<Change>(), [&](Picker& picker) {
    std::vector<FormatPart> fields;
    for (const FormatPart& part : picker.parts()) {
      if (part.field != Field::Literal) fields.push_back(part);
    }
    if (!picker.hasDate || fields.empty()) return std::optional<Change>();
    picker.selected %= fields.size();
    switch (key) {
      case VK_LEFT: picker.selected = (picker.selected + fields.size() - 1) % fields.size(); break;
      case VK_RIGHT: picker.selected = (picker.selected + 1) % fields.size(); break;
      case VK_UP:
      case VK_DOWN:
        picker.date = stepField(picker.date, fields[picker.selected].field, key == VK_UP ? 1 : -1);
        return std::optional<Change>(changeOf(window, picker));
      default: break;
    }
    return std::optional<Change>();
  });
  if (change) tell(*change);
  return 0;
}

LRESULT print(HWND window, HDC dc, LPARAM flags) {
  std::optional<PickerLook> look = withPicker(window, std::optional<PickerLook>(), [&](const Picker& picker) {
    return std::optional<PickerLook>(
        PickerLook{formatDate(picker.parts(), picker.date), picker.font, picker.showNone, picker.hasDate});
  });
  if (look) drawPicker(window, dc, static_cast<DWORD>(flags), *look);
  return 0;
}

LRESULT CALLBACK pickerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE:
      return guarded(LRESULT(FALSE), [&] { return created(window, *reinterpret_cast<CREATESTRUCTA*>(lParam)); });
    case WM_NCDESTROY: {
      Pickers& all = pickers();
      std::lock_guard lock(all.mutex);
      all.byWindow.erase(window);
      return 0;
    }
    case DTM_GETSYSTEMTIME: return getSystemTime(window, lParam);
    case DTM_SETSYSTEMTIME: return setSystemTime(window, wParam, lParam);
    case DTM_SETFORMATA:
      return guarded(LRESULT(FALSE), [&] {
        const auto* format = reinterpret_cast<LPCSTR>(lParam);
        return withPicker(window, LRESULT(FALSE), [&](Picker& picker) -> LRESULT {
          picker.format = format != nullptr ? std::optional<std::string>(format) : std::nullopt;
          return TRUE;
        });
      });
    case WM_SETFONT:
      return withPicker(window, LRESULT(0), [&](Picker& picker) -> LRESULT {
        picker.font = reinterpret_cast<HFONT>(wParam);
        return 0;
      });
    case WM_GETFONT:
      return withPicker(window, LRESULT(0),
                        [](const Picker& picker) { return reinterpret_cast<LRESULT>(picker.font); });
    case WM_KEYDOWN:
      return guarded(LRESULT(0), [&] { return keyDown(window, wParam); });
    case WM_PRINT: return guarded(LRESULT(0), [&] { return print(window, reinterpret_cast<HDC>(wParam), lParam); });
    default: return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace

bool registerDatePickerClass() {
  WNDCLASSA pickerClass{};
  pickerClass.lpfnWndProc = pickerProcedure;
  pickerClass.hInstance = GetModuleHandleA("COMCTL32");  // the class is the library's, as on Windows
  pickerClass.lpszClassName = DATETIMEPICK_CLASSA;
  return RegisterClassA(&pickerClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace win32::comctl32

namespace win32::seam {

bool pickDate(HWND picker, const SYSTEMTIME& date) {
  using namespace win32::comctl32;
  std::optional<Change> change = withPicker(picker, std::optional<Change>(), [&](Picker& p) {
    if (!isPickerDate(date)) return std::optional<Change>();
    p.date = withDayOfWeek(date);
    p.hasDate = true;
    return std::optional<Change>(changeOf(picker, p));
  });
  if (change) tell(*change);
  return change.has_value();
}

bool tickPickerBox(HWND picker, bool ticked) {
  using namespace win32::comctl32;
  std::optional<Change> change = withPicker(picker, std::optional<Change>(), [&](Picker& p) {
    if (!p.showNone) return std::optional<Change>();
    p.hasDate = ticked;
    return std::optional<Change>(changeOf(picker, p));
  });
  if (change) tell(*change);
  return change.has_value();
}

std::vector<HWND> livePickers() {
  using namespace win32::comctl32;
  Pickers& all = pickers();
  std::lock_guard lock(all.mutex);
  std::vector<HWND> windows;
  for (const auto& entry : all.byWindow) windows.push_back(entry.first);
  return windows;
}

std::string pickerFormat(HWND picker) {
  using namespace win32::comctl32;
  return withPicker(picker, std::string(),
                    [](const Picker& p) { return p.format ? *p.format : win32::userShortDateFormat(); });
}

std::string pickerText(HWND picker) {
  using namespace win32::comctl32;
  return withPicker(picker, std::string(), [](const Picker& p) { return formatDate(p.parts(), p.date); });
}

}  // namespace win32::seam
