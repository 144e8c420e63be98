// The seam through which the substitute's test-control library (platform/win32/test_control)
// reaches the simulated machine: internal to the substitute, not among the headers plug-ins
// see, and none of it in a system library's export table. Tests use the control library.
#pragma once

#define WIN32_SEAM __attribute__((visibility("default")))
