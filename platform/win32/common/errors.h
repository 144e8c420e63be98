// Last-error helpers shared by the substitute's libraries.
#pragma once

#include <new>
#include <string>

#include <windows.h>

namespace win32 {

// The calling thread's last error, which GetLastError reports.
DWORD lastError();
void setLastError(DWORD error);

// The Windows error that stands for a Linux errno value.
DWORD errorFromErrno(int error);

// Sets the last error and returns `result`, for one-line failure returns.
template <class T>
T fail(DWORD error, T result) {
  setLastError(error);
  return result;
}

template <class T>
T failWithErrno(int error, T result) {
  return fail(errorFromErrno(error), result);
}

// The low half of a 64-bit answer (a position, a size) that succeeded. When it is
// 0xFFFFFFFF, the failure value, the last error is cleared so that callers can tell;
// otherwise it is left as it was, as Windows leaves it.
inline DWORD succeedWithLow(unsigned long long value) {
  const auto low = static_cast<DWORD>(value & 0xFFFFFFFFu);
  if (low == 0xFFFFFFFFu) setLastError(ERROR_SUCCESS);
  return low;
}

// Runs the body of a Win32 function so that no exception leaves it: running out of memory
// becomes ERROR_NOT_ENOUGH_MEMORY, anything else ERROR_INTERNAL_ERROR.
template <class T, class Body>
T guarded(T failure, Body&& body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return fail(ERROR_NOT_ENOUGH_MEMORY, failure);
  } catch (...) {
    return fail(ERROR_INTERNAL_ERROR, failure);
  }
}

}  // namespace win32
