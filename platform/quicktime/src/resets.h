// Each part of the library registers how a reset of its test controls returns it to its
// defaults.
#pragma once

#include <substitute/reset_registry.h>

namespace qtimpl {

struct Parts;  // our QuickTime's own list of resets
using ResetHook = substitute::ResetRegistry<Parts>::Hook;

}  // namespace qtimpl
