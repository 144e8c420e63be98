// GetLocaleInfoA: the user's date separator and short date format, for the user's and
// the system's default locale (both are the user's settings here).
#include <cstring>
#include <string>

#include <windows.h>

#include "common/errors.h"
#include "common/locale.h"

namespace {

using win32::fail;

bool isDefaultLocale(LCID locale) { return locale == LOCALE_USER_DEFAULT || locale == LOCALE_SYSTEM_DEFAULT; }

}  // namespace

extern "C" {

int WINAPI GetLocaleInfoA(LCID Locale, LCTYPE LCType, LPSTR lpLCData, int cchData) {
  return win32::guarded(0, [&]() -> int {
    if (cchData < 0 || (cchData > 0 && lpLCData == nullptr)) return fail(ERROR_INVALID_PARAMETER, 0);
    if (!isDefaultLocale(Locale)) return fail(ERROR_INVALID_PARAMETER, 0);
    std::string item;
    switch (LCType) {
      case LOCALE_SDATE: item = win32::userDateSeparator(); break;
      case LOCALE_SSHORTDATE: item = win32::userShortDateFormat(); break;
      default: return fail(ERROR_INVALID_FLAGS, 0);
    }
    const int needed = static_cast<int>(item.size()) + 1;
    if (cchData == 0) return needed;
    if (cchData < needed) return fail(ERROR_INSUFFICIENT_BUFFER, 0);
    std::memcpy(lpLCData, item.c_str(), static_cast<size_t>(needed));
    return needed;
  });
}

}  // extern "C"
