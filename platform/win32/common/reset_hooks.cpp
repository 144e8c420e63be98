#include "common/reset_hooks.h"

#include <win32_seam/system.h>

namespace win32::seam {

void reset() { substitute::ResetRegistry<win32::Parts>::resetAll(); }

}  // namespace win32::seam
