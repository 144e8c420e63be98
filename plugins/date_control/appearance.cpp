// The picker's font and date format, from the control's WinText properties and its
// DateFormat.
#include <cstring>

#include "date_control.h"
#include "host_binding.h"

namespace {

constexpr int32_t kSystemFontSizes[] = {12, 13};  // sizes at which "System" is the picker's own font

bool IsSystemSize(int32_t size) { return size == kSystemFontSizes[0] || size == kSystemFontSizes[1]; }

bool IsSystemFont(REALstring face) {
  REALstring system = bound::REALBuildString("System", 6);
  const bool same = bound::RuntimeStringCompare(face, system) == 0;
  bound::REALUnlockString(system);
  return same;
}

// The height of a font of `points` on the screen, in pixels, as a character height.
LONG HeightOf(int32_t points) {
  HWND desktop = GetDesktopWindow();
  HDC screen = GetDC(desktop);
  const int dotsPerInch = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(desktop, screen);
  return -MulDiv(points, dotsPerInch, 72);
}

// A face name that does not fit the description's field is cut to fit.
void SetFace(LOGFONTA& font, const char* face) {
  std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
  font.lfFaceName[LF_FACESIZE - 1] = 0;
}

void Append(char* text, size_t size, const char* more) {
  const size_t used = std::strlen(text);
  std::strncpy(text + used, more, size - used - 1);
  text[size - 1] = 0;
}

}  // namespace

void ApplyFont(DateControlData* data) {
  if (data->picker == nullptr) return;
  LOGFONTA description{};
  description.lfOutPrecision = OUT_TT_PRECIS;
  description.lfWeight = data->winFontBold ? FW_BOLD : FW_NORMAL;
  description.lfCharSet = static_cast<BYTE>(REALGetWin32Charset());
  description.lfHeight = HeightOf(data->winTextSize);
  HFONT font = nullptr;
  if (!IsSystemFont(data->winTextFont)) {
    SetFace(description, StringChars(data->winTextFont));
    font = CreateFontIndirectA(&description);
  } else if (!IsSystemSize(data->winTextSize) || data->winFontBold) {
    SetFace(description, "MS Sans Serif");
    if (IsSystemSize(data->winTextSize)) description.lfHeight = HeightOf(8);
    font = CreateFontIndirectA(&description);
  }
  SendMessageA(data->picker, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  if (data->font != nullptr) DeleteObject(data->font);
  data->font = font;
}

void ApplyDateFormat(DateControlData* data) {
  if (data->picker == nullptr) return;
  if (data->dateFormat == 0) {
    SendMessageA(data->picker, DTM_SETFORMATA, 0, 0);
    return;
  }
  char format[32] = "yyyy-MM-dd";
  if (data->dateFormat != 3) {
    char separator[4] = {};
    GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDATE, separator, sizeof separator);
    const bool monthFirst = data->dateFormat == 1;
    format[0] = 0;
    Append(format, sizeof format, monthFirst ? "MM" : "dd");
    Append(format, sizeof format, separator);
    Append(format, sizeof format, monthFirst ? "dd" : "MM");
    Append(format, sizeof format, separator);
    Append(format, sizeof format, "yyyy");
  }
  SendMessageA(data->picker, DTM_SETFORMATA, 0, reinterpret_cast<LPARAM>(format));
}
