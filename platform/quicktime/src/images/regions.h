// QuickDraw regions as the rest of the library sees them, and the colours each port draws
// with.
#pragma once

#include <qt/types.h>

namespace qtimpl {

// Whether the handle is a live region: a handle of a region's header at least.
bool IsRegion(Handle handle);
// A graphics world going away takes its colours with it.
void ForgetPortColors(CGrafPtr port);

}  // namespace qtimpl
