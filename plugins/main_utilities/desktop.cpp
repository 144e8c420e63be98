// The cursor, the system font and the double-click interval.
#include <windows.h>

#include <cstring>

#include "system_utilities.h"

void ShowTheCursor() { ShowCursor(TRUE); }
void HideTheCursor() { ShowCursor(FALSE); }

// The face name of the stock system font, in encoding 0.
REALstring SystemFontName() {
  HGDIOBJ font = GetStockObject(SYSTEM_FONT);
  if (font == nullptr) return nullptr;
  LOGFONTA description;
  std::memset(&description, 0, sizeof description);
  if (GetObjectA(font, sizeof description, &description) != static_cast<int>(sizeof description)) return nullptr;
  const size_t length = strnlen(description.lfFaceName, sizeof description.lfFaceName);
  return StringFromBytes(description.lfFaceName, static_cast<int32_t>(length), kREALEncodingMacRoman);
}

// In ticks of 1/60 s.
int32_t GetDoubleClickInterval() { return static_cast<int32_t>(GetDoubleClickTime() * 60u / 1000u); }
