// The suite's own module file (probe_module/): one function, "ProbeAnswer", and no version
// information, in a folder no search for its base name looks in.
#pragma once

#include <string>

#include "conformance.h"

constexpr char kProbeModuleName[] = "KzvProbe.dll";

inline std::string probeModule() { return windowsPath(KZV_PROBE_MODULE); }
