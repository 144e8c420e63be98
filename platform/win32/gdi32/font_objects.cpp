// Font objects: CreateFontIndirectA keeps the logical font it is given, which GetObjectA
// reads back; DeleteObject deletes it. Text drawn with a font looks its face up then.
#include "gdi32/font_objects.h"

#include <cstring>

#include <win32_seam/date_picker.h>

#include "common/errors.h"
#include "common/fault_points.h"
#include "common/gdi_objects.h"
#include "common/system_library.h"
#include "gdi32/stock_objects.h"

namespace win32::gdi {

std::optional<LOGFONTA> logicalFont(const Objects& objects, HGDIOBJ font) {
  if (const LOGFONTA* made = objects.font(font)) return *made;
  return gdi32::stockFont(font);
}

int describeFont(const LOGFONTA& font, int size, void* buffer) {
  if (buffer == nullptr) return sizeof(LOGFONTA);
  const int written = size < static_cast<int>(sizeof(LOGFONTA)) ? size : static_cast<int>(sizeof(LOGFONTA));
  if (written <= 0) return 0;
  std::memcpy(buffer, &font, static_cast<size_t>(written));
  return written;
}

}  // namespace win32::gdi

namespace win32::seam {

std::size_t liveFonts() {
  win32::gdi::Objects& objects = win32::gdi::objects();
  std::lock_guard lock(objects.mutex);
  return objects.fontCount();
}

}  // namespace win32::seam

extern "C" {

HFONT WINAPI CreateFontIndirectA(const LOGFONTA* lplf) {
  return win32::guarded(HFONT(nullptr), [&]() -> HFONT {
    if (lplf == nullptr) return win32::fail(ERROR_INVALID_PARAMETER, HFONT(nullptr));
    if (win32::failsNow(win32::Failable::CreateFontIndirectA)) return HFONT(nullptr);
    win32::gdi::Objects& objects = win32::gdi::objects();
    std::lock_guard lock(objects.mutex);
    return objects.addFont(*lplf);
  });
}

}  // extern "C"

namespace {

const win32::SystemLibrary gdi32FontObjects("GDI32", {
    WIN32_EXPORT(CreateFontIndirectA),
});

}  // namespace
