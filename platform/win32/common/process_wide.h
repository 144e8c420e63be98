// The substitute's process-wide state: one object per type, made on first use and never
// destroyed (substitute/process_wide.h).
#pragma once

#include <substitute/process_wide.h>

namespace win32 {

using substitute::processWide;

}  // namespace win32
