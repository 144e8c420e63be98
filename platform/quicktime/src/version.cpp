// The library's file version, which the binding reads before using a library it loaded.
#include <win32_version_resource.h>

WIN32_VERSION_RESOURCE(7, 79, 80, 95, "Apple Inc.", "QuickTime", "QuickTime");
