// Failures a test injects into operations: every operation of the list is a failure point
// of the library "QuickTime" (substitute/fault_points.h), armed through the test controls.
#pragma once

#include <cstddef>

#include <substitute/fault_points.h>

namespace qtimpl {

enum class Operation : std::size_t {
#define QT_CODE_CALL(selector, name, ...) name,
#define QT_VALUE_CALL(selector, name, ...) name,
#define QT_COMPONENT_CALL(type, what, name, ...) name,
#include <qt/operations.def>
#undef QT_CODE_CALL
#undef QT_VALUE_CALL
#undef QT_COMPONENT_CALL
};

substitute::FaultPoints& FaultPoints();

// Counts a call of the operation; the code it must fail with now, or 0.
long InjectedFailure(Operation operation);

}  // namespace qtimpl
