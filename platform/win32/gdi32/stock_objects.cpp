// Stock objects: the system font and the dialog font, described as Windows describes them.
#include "gdi32/stock_objects.h"

#include <cstring>

#include "common/errors.h"
#include "common/system_library.h"

namespace {

// Beside the stock bitmap, below the range of the GDI objects a program makes.
const HGDIOBJ kSystemFont = reinterpret_cast<HGDIOBJ>(0x4FFFFFE0);
const HGDIOBJ kDialogFont = reinterpret_cast<HGDIOBJ>(0x4FFFFFE4);

LOGFONTA description(LONG height, LONG width, LONG weight, BYTE charSet, const char* face) {
  LOGFONTA font{};
  font.lfHeight = height;
  font.lfWidth = width;
  font.lfWeight = weight;
  font.lfCharSet = charSet;
  font.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
  std::strcpy(font.lfFaceName, face);
  return font;
}

}  // namespace

namespace win32::gdi32 {

std::optional<LOGFONTA> stockFont(HGDIOBJ handle) {
  if (handle == kSystemFont) return description(16, 7, FW_BOLD, ANSI_CHARSET, "System");
  if (handle == kDialogFont) return description(-11, 0, FW_NORMAL, DEFAULT_CHARSET, "MS Shell Dlg");
  return std::nullopt;
}

HGDIOBJ stockObject(int index) {
  switch (index) {
    case SYSTEM_FONT: return kSystemFont;
    case DEFAULT_GUI_FONT: return kDialogFont;
    default: return nullptr;
  }
}

}  // namespace win32::gdi32

extern "C" {

// Of the stock objects, the system font and the dialog font are answered.
HGDIOBJ WINAPI GetStockObject(int i) {
  return win32::guarded(HGDIOBJ(nullptr), [&] { return win32::gdi32::stockObject(i); });
}

}  // extern "C"

namespace {

const win32::SystemLibrary gdi32StockObjects("GDI32", {WIN32_EXPORT(GetStockObject)});

}  // namespace
