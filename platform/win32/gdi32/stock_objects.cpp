// Stock objects: the system font, described as Windows describes it.
#include "gdi32/stock_objects.h"

#include <algorithm>
#include <cstring>

#include "common/errors.h"
#include "common/system_library.h"

namespace {

// Beside the stock bitmap, below the range of the GDI objects a program makes.
const HGDIOBJ kSystemFont = reinterpret_cast<HGDIOBJ>(0x4FFFFFE0);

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

namespace win32::gdi32 {

std::optional<int> describeStockFont(HGDIOBJ handle, int size, LPVOID buffer) {
  if (handle != kSystemFont) return std::nullopt;
  const LOGFONTA font = systemFontDescription();
  if (buffer == nullptr) return static_cast<int>(sizeof font);
  const int copied = std::clamp(size, 0, static_cast<int>(sizeof font));
  std::memcpy(buffer, &font, static_cast<size_t>(copied));
  return copied;
}

}  // namespace win32::gdi32

extern "C" {

// Of the stock objects, only the system font is answered.
HGDIOBJ WINAPI GetStockObject(int i) {
  return win32::guarded(HGDIOBJ(nullptr), [&] { return i == SYSTEM_FONT ? kSystemFont : HGDIOBJ(nullptr); });
}

}  // extern "C"

namespace {

const win32::SystemLibrary gdi32StockObjects("GDI32", {WIN32_EXPORT(GetStockObject)});

}  // namespace
