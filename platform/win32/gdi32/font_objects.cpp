// Font objects: CreateFontIndirectA keeps the logical font it is given, GetObjectA reads it
// back and DeleteObject deletes it. A font is looked up when text is drawn with it.
#include "gdi32/font_objects.h"

#include <cstring>
#include <map>
#include <mutex>

#include <win32_test_date_picker.h>

#include "common/errors.h"
#include "common/process_wide.h"
#include "common/system_library.h"

namespace {

using win32::fail;

// Font handle values: multiples of 4 in a range of their own, not reused soon.
constexpr std::uintptr_t kFirstFont = 0x50000000;
constexpr std::uintptr_t kFontSpan = 0x400000;

struct Fonts {
  std::mutex mutex;
  std::map<std::uintptr_t, LOGFONTA> byHandle;
  std::uintptr_t next = 0;

  std::uintptr_t newHandle() {
    std::uintptr_t value;
    do {
      value = kFirstFont + (next++ % kFontSpan) * 4;
    } while (byHandle.count(value) != 0);
    return value;
  }
};

Fonts& fonts() { return win32::processWide<Fonts>(); }

std::uintptr_t key(const void* handle) { return reinterpret_cast<std::uintptr_t>(handle); }

}  // namespace

namespace win32::gdi {

bool logicalFont(HFONT font, LOGFONTA& description) {
  Fonts& all = fonts();
  std::lock_guard lock(all.mutex);
  const auto found = all.byHandle.find(key(font));
  if (found == all.byHandle.end()) return false;
  description = found->second;
  return true;
}

}  // namespace win32::gdi

namespace win32test {

std::size_t liveFonts() {
  Fonts& all = fonts();
  std::lock_guard lock(all.mutex);
  return all.byHandle.size();
}

}  // namespace win32test

extern "C" {

HFONT WINAPI CreateFontIndirectA(const LOGFONTA* lplf) {
  return win32::guarded(HFONT(nullptr), [&]() -> HFONT {
    if (lplf == nullptr) return fail(ERROR_INVALID_PARAMETER, HFONT(nullptr));
    Fonts& all = fonts();
    std::lock_guard lock(all.mutex);
    const std::uintptr_t handle = all.newHandle();
    all.byHandle[handle] = *lplf;
    return reinterpret_cast<HFONT>(handle);
  });
}

BOOL WINAPI DeleteObject(HGDIOBJ ho) {
  return win32::guarded(FALSE, [&]() -> BOOL {
    Fonts& all = fonts();
    std::lock_guard lock(all.mutex);
    if (all.byHandle.erase(key(ho)) == 0) return fail(ERROR_INVALID_PARAMETER, FALSE);
    return TRUE;
  });
}

int WINAPI GetObjectA(HANDLE h, int c, LPVOID pv) {
  return win32::guarded(0, [&]() -> int {
    LOGFONTA description;
    if (!win32::gdi::logicalFont(static_cast<HFONT>(h), description)) return fail(ERROR_INVALID_HANDLE, 0);
    if (pv == nullptr) return sizeof(LOGFONTA);
    const int size = c < static_cast<int>(sizeof(LOGFONTA)) ? c : static_cast<int>(sizeof(LOGFONTA));
    if (size <= 0) return 0;
    std::memcpy(pv, &description, static_cast<size_t>(size));
    return size;
  });
}

}  // extern "C"

namespace {

const win32::SystemLibrary gdi32FontObjects("GDI32", {
    WIN32_EXPORT(CreateFontIndirectA),
    WIN32_EXPORT(DeleteObject),
    WIN32_EXPORT(GetObjectA),
});

}  // namespace
