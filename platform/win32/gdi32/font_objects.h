// Font objects: the logical font of a font a program made or of a stock font, and what
// GetObjectA answers for one.
#pragma once

#include <optional>

#include <windows.h>

#include "common/gdi_objects.h"

namespace win32::gdi {

// The font's logical font; nothing when the handle is no font. The caller holds the
// objects' lock.
std::optional<LOGFONTA> logicalFont(const Objects& objects, HGDIOBJ font);

// Writes as much of the logical font as `size` bytes hold to `buffer`; the bytes written,
// or the size of a LOGFONTA without a buffer.
int describeFont(const LOGFONTA& font, int size, void* buffer);

}  // namespace win32::gdi
