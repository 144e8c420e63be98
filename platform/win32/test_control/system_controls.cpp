// The controls of the whole substitute: resets, the tick clock, the heap, handles, the
// export tables and the registry.
#include <win32_test_control.h>

#include <win32_seam/system.h>

namespace win32test {

void reset() { win32::seam::reset(); }

void useVirtualClock(DWORD startMs) { win32::seam::useVirtualClock(startMs); }
void useRealClock() { win32::seam::useRealClock(); }
void advanceClock(DWORD ms) { win32::seam::advanceClock(ms); }
void setClockAutoStep(DWORD stepMs) { win32::seam::setClockAutoStep(stepMs); }

std::string lastFindPattern() { return win32::seam::lastFindPattern(); }

std::size_t liveGlobalBlocks() { return win32::seam::liveGlobalBlocks(); }
std::size_t openHandles() { return win32::seam::openHandles(); }

bool removeExport(const std::string& library, const std::string& name) {
  return win32::seam::removeExport(library, name);
}
std::vector<std::string> systemExports() { return win32::seam::systemExports(); }
bool restoreExport(const std::string& library, const std::string& name) {
  return win32::seam::restoreExport(library, name);
}

void setRegistryString(HKEY root, const std::string& key, const std::string& name, const std::string& value) {
  win32::seam::setRegistryString(root, key, name, value);
}
void deleteRegistryValue(HKEY root, const std::string& key, const std::string& name) {
  win32::seam::deleteRegistryValue(root, key, name);
}
void deleteRegistryKey(HKEY root, const std::string& key) { win32::seam::deleteRegistryKey(root, key); }
std::string quickTimeFolder() { return KZV_QUICKTIME_SYSTEM_FOLDER; }

}  // namespace win32test
