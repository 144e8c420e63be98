// The seam's parts of the whole substitute: resets, fault points, the tick clock, the heap,
// handles, the export tables and the registry.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <substitute/fault_points.h>

#include "win32/types.h"
#include "win32/winreg.h"
#include "win32_seam/seam.h"

namespace win32::seam {

WIN32_SEAM void reset();

WIN32_SEAM substitute::FaultPoints& faultPoints();
// A folder as the failable calls name what they act on (absolute, without a separator at
// the end).
WIN32_SEAM std::string comparableFolder(const std::string& nativePath);

WIN32_SEAM void useVirtualClock(DWORD startMs);
WIN32_SEAM void useRealClock();
WIN32_SEAM void advanceClock(DWORD ms);
WIN32_SEAM void setClockAutoStep(DWORD stepMs);

WIN32_SEAM std::string lastFindPattern();
WIN32_SEAM std::size_t liveGlobalBlocks();
WIN32_SEAM std::size_t openHandles();

WIN32_SEAM bool removeExport(const std::string& library, const std::string& name);
WIN32_SEAM std::vector<std::string> systemExports();
WIN32_SEAM bool restoreExport(const std::string& library, const std::string& name);

WIN32_SEAM void setRegistryString(HKEY root, const std::string& key, const std::string& name,
                                  const std::string& value);
WIN32_SEAM void deleteRegistryValue(HKEY root, const std::string& key, const std::string& name);
WIN32_SEAM void deleteRegistryKey(HKEY root, const std::string& key);

}  // namespace win32::seam
