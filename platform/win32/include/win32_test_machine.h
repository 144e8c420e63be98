// Control of the substitute's machine-wide parts for tests: the moment the time zone
// answers for. win32test::reset() brings back the
// defaults below. Plug-in code never includes this header.
#pragma once

#include "win32/types.h"
#include "win32_test_control.h"

namespace win32test {

// GetTimeZoneInformation answers for this moment (seconds since 1970, UTC) instead of now:
// whether standard or daylight time is in effect, and the yearly changes of its year. The
// zone itself is the real one (TZ, else the system's).
WIN32_TEST_API void setTimeZoneMoment(long long secondsSince1970);
WIN32_TEST_API void useCurrentMoment();

}  // namespace win32test
