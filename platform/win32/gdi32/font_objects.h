// Font objects: what GetObjectA answers for one.
#pragma once

#include <windows.h>

namespace win32::gdi {

// Writes as much of the logical font as `size` bytes hold to `buffer`; the bytes written,
// or the size of a LOGFONTA without a buffer.
int describeFont(const LOGFONTA& font, int size, void* buffer);

}  // namespace win32::gdi
