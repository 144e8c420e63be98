// Each simulated part of the substitute registers how a reset of its test controls returns
// it to its defaults.
#pragma once

#include <substitute/reset_registry.h>

namespace win32 {

struct Parts;  // the Win32 substitute's own list of resets
using ResetHook = substitute::ResetRegistry<Parts>::Hook;

}  // namespace win32
