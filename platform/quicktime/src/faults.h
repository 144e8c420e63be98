// Failures a test injects into operations (quicktime_test_control.h).
#pragma once

namespace qtimpl {

// The code the operation of that name must fail with now, or 0. Every call is counted;
// `failurePoint` says whether the call counts toward a test's "n-th operation of any kind"
// (operations that release, answer nothing or report the last error do not).
long InjectedFailure(const char* name, bool failurePoint);

}  // namespace qtimpl
