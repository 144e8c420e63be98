// What the system says of itself and the arithmetic it offers: GetVersion, with the
// version a test sets, the local time from this machine's clock and time zone, and MulDiv.
#include <time.h>

#include <cstdint>

#include <windows.h>
#include <win32_seam/date_picker.h>

#include "common/shared_state.h"

namespace {

// Windows XP, of the NT family.
constexpr DWORD kDefaultVersion = 5 | (1 << 8) | (2600ul << 16);

struct SystemVersion {
  DWORD version = kDefaultVersion;
};

const win32::SharedState<SystemVersion> systemVersion;

}  // namespace

namespace win32::seam {

void setWindowsVersion(DWORD major, DWORD minor, DWORD build, bool ntFamily) {
  const auto state = systemVersion.lock();
  state->version = (major & 0xFF) | ((minor & 0xFF) << 8) | ((build & 0x7FFF) << 16) | (ntFamily ? 0 : 0x80000000ul);
}

}  // namespace win32::seam

extern "C" {

DWORD WINAPI GetVersion(void) {
  return systemVersion.lock()->version;
}

void WINAPI GetLocalTime(LPSYSTEMTIME lpSystemTime) {
  if (lpSystemTime == nullptr) return;
  // One clock reading supplies both the seconds and the milliseconds, so they belong to the same
  // moment.
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  *lpSystemTime = {static_cast<WORD>(local.tm_year + 1900), static_cast<WORD>(local.tm_mon + 1),
                   static_cast<WORD>(local.tm_wday),        static_cast<WORD>(local.tm_mday),
                   static_cast<WORD>(local.tm_hour),        static_cast<WORD>(local.tm_min),
                   static_cast<WORD>(local.tm_sec),         static_cast<WORD>(now.tv_nsec / 1000000)};
}

// Rounds halves away from zero: -7 * 1 / 2 has magnitude 7 and divisor 2, (7 + 1) / 2 = 4, so the
// result is -4. The -1 for failure can also be a true result, as in -1 * 1 / 1.
int WINAPI MulDiv(int nNumber, int nNumerator, int nDenominator) {
  if (nDenominator == 0) return -1;
  // The product of two 32-bit values fits in 64 bits, so only the quotient can go out of range.
  const int64_t product = static_cast<int64_t>(nNumber) * nNumerator;
  const bool negative = (product < 0) != (nDenominator < 0);
  const uint64_t magnitude = static_cast<uint64_t>(product < 0 ? -product : product);
  // Widened before negating, because the smallest int has no positive counterpart in 32 bits.
  const uint64_t divisor = static_cast<uint64_t>(nDenominator < 0 ? -static_cast<int64_t>(nDenominator) : nDenominator);
  const uint64_t rounded = (magnitude + divisor / 2) / divisor;
  // The negative range reaches one further, so 0x80000000 passes only with a minus sign.
  if (rounded > (negative ? 0x80000000ull : 0x7FFFFFFFull)) return -1;
  return negative ? static_cast<int>(-static_cast<int64_t>(rounded)) : static_cast<int>(rounded);
}

}  // extern "C"
