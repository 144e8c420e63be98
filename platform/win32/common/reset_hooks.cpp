#include "common/reset_hooks.h"

#include <win32_test_control.h>

namespace win32test {

void reset() { substitute::ResetRegistry<win32::Parts>::resetAll(); }

}  // namespace win32test
