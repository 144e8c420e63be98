// Stock objects: the system font, described as Windows describes it.
#include <algorithm>
#include <cstring>

#include <windows.h>

#include "common/errors.h"
#include "common/system_library.h"

namespace {

const HGDIOBJ kSystemFont = reinterpret_cast<HGDIOBJ>(0x018A0010 + SYSTEM_FONT);

LOGFONTA systemFontDescription() {
  LOGFONTA font{};
  font.lfHeight = 16;
  font.lfWidth = 7;
  font.lfWeight = FW_BOLD;
  font.lfCharSet = ANSI_CHARSET;
  font.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
  std::strcpy(font.lfFaceName, "System");
  return font;
}

}  // namespace

extern "C" {

HGDIOBJ WINAPI GetStockObject(int i) {
  return win32::guarded(HGDIOBJ(nullptr), [&] { return i == SYSTEM_FONT ? kSystemFont : HGDIOBJ(nullptr); });
}

int WINAPI GetObjectA(HGDIOBJ h, int c, LPVOID pv) {
  return win32::guarded(0, [&] {
    if (h != kSystemFont) return 0;
    const LOGFONTA font = systemFontDescription();
    if (pv == nullptr) return static_cast<int>(sizeof font);
    const int copied = std::clamp(c, 0, static_cast<int>(sizeof font));
    std::memcpy(pv, &font, static_cast<size_t>(copied));
    return copied;
  });
}

}  // extern "C"

namespace {

const win32::SystemLibrary gdi32StockObjects("GDI32", {
    WIN32_EXPORT(GetStockObject),
    WIN32_EXPORT(GetObjectA),
});

}  // namespace
