// A stand-in "QuickTime.qts" for the binding's tests: it carries the version it is built
// with and, unless built without, a dispatcher that answers every call with one number.
#include <win32_version_resource.h>

#ifndef PROBE_WITHOUT_DISPATCHER
extern "C" __attribute__((visibility("default"))) long theQuickTimeDispatcher(long, ...) { return PROBE_ANSWER; }
#endif

WIN32_VERSION_RESOURCE(PROBE_MAJOR, PROBE_MINOR, PROBE_BUILD, 0, "KZV", "binding probe", "binding probe");
