#include "common/fault_points.h"

#include <win32_test_control.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <stdexcept>

#include <winsock.h>

#include "common/errors.h"
#include "common/process_wide.h"
#include "common/reset_hooks.h"

namespace {

struct FailableFunction {
  const char* name;
  DWORD usualError;  // the last error of its usual failure on Windows
};

// Every failable function, with the error Windows gives when it fails for want of the
// disk, the memory or the device it needs.
constexpr FailableFunction kFailable[] = {
    // kernel32
    {"CreateFileA", ERROR_ACCESS_DENIED},
    {"CreateFileW", ERROR_ACCESS_DENIED},
    {"ReadFile", ERROR_READ_FAULT},
    {"WriteFile", ERROR_WRITE_FAULT},
    {"SetFilePointer", ERROR_SEEK},
    {"SetEndOfFile", ERROR_DISK_FULL},
    {"GetFileSize", ERROR_READ_FAULT},
    {"GetFileAttributesA", ERROR_ACCESS_DENIED},
    {"GetCompressedFileSizeA", ERROR_ACCESS_DENIED},
    {"CloseHandle", ERROR_WRITE_FAULT},
    {"LoadLibraryA", ERROR_NOT_ENOUGH_MEMORY},
    {"GlobalLock", ERROR_DISCARDED},
    {"FindFirstFileA", ERROR_ACCESS_DENIED},
    {"FindNextFileA", ERROR_READ_FAULT},
    {"GetDiskFreeSpaceExA", ERROR_NOT_READY},
    {"GetTimeZoneInformation", ERROR_NOT_ENOUGH_MEMORY},
    // user32
    {"CreateWindowExA", ERROR_NOT_ENOUGH_MEMORY},
    {"RegisterClassA", ERROR_NOT_ENOUGH_MEMORY},
    {"CreateMenu", ERROR_NOT_ENOUGH_MEMORY},
    {"SetMenu", ERROR_NOT_ENOUGH_MEMORY},
    {"GetWindowLongA", ERROR_ACCESS_DENIED},
    {"SetWindowLongA", ERROR_ACCESS_DENIED},
    {"GetWindowLongW", ERROR_ACCESS_DENIED},
    {"SetWindowLongW", ERROR_ACCESS_DENIED},
    {"MessageBoxA", ERROR_NOT_ENOUGH_MEMORY},
    {"DrawIconEx", ERROR_NOT_ENOUGH_MEMORY},
    {"GetKeyboardLayout", ERROR_NOT_ENOUGH_MEMORY},
    {"GetKeyboardLayoutNameA", ERROR_NOT_ENOUGH_MEMORY},
    // shell32
    {"SHGetFileInfoA", ERROR_NOT_ENOUGH_MEMORY},
    {"ExtractIconA", ERROR_NOT_ENOUGH_MEMORY},
    {"SHGetFolderPathA", ERROR_NOT_ENOUGH_MEMORY},
    {"SHGetFolderPathW", ERROR_NOT_ENOUGH_MEMORY},
    // gdi32
    {"CreateFontIndirectA", ERROR_NOT_ENOUGH_MEMORY},
    {"AddFontResourceExA", ERROR_NOT_ENOUGH_MEMORY},
    {"RemoveFontResourceExA", ERROR_NOT_ENOUGH_MEMORY},
    // comctl32
    {"InitCommonControlsEx", ERROR_NOT_ENOUGH_MEMORY},
    // wsock32
    {"gethostbyname", WSANO_RECOVERY},
    {"gethostbyaddr", WSANO_RECOVERY},
};
constexpr std::size_t kFailableCount = std::size(kFailable);

struct Armed {
  unsigned countdown = 0;  // the call that brings it from 1 to 0 fails
  DWORD error = 0;
};

struct FaultPoints {
  std::mutex mutex;
  std::array<Armed, kFailableCount> byFunction{};
  std::array<unsigned, kFailableCount> callsOf{};
  Armed any;
  unsigned callsSinceFailAny = 0;
  bool failed = false;
};

FaultPoints& faultPoints() { return win32::processWide<FaultPoints>(); }

const win32::ResetHook resetFaultPoints([] {
  FaultPoints& points = faultPoints();
  std::lock_guard lock(points.mutex);
  points.byFunction = {};
  points.callsOf = {};
  points.any = {};
  points.callsSinceFailAny = 0;
  points.failed = false;
});

// The function's place in kFailable, or kFailableCount.
std::size_t indexOf(const char* function) {
  for (std::size_t i = 0; i < kFailableCount; ++i) {
    if (std::strcmp(kFailable[i].name, function) == 0) return i;
  }
  return kFailableCount;
}

std::size_t knownIndex(const std::string& function) {
  const std::size_t index = indexOf(function.c_str());
  if (index == kFailableCount) throw std::invalid_argument(function + " is not a failable function");
  return index;
}

// True when this call is the armed one.
bool fires(Armed& armed) { return armed.countdown != 0 && --armed.countdown == 0; }

}  // namespace

namespace win32 {

bool failsNow(const char* function) {
  const std::size_t index = indexOf(function);
  if (index == kFailableCount) std::abort();  // a fault point the table does not list
  FaultPoints& points = faultPoints();
  DWORD error = 0;
  {
    std::lock_guard lock(points.mutex);
    ++points.callsOf[index];
    ++points.callsSinceFailAny;
    Armed& byName = points.byFunction[index];
    const bool failsByName = fires(byName);
    const bool failsByCount = fires(points.any);
    if (!failsByName && !failsByCount) return false;
    points.failed = points.failed || failsByCount;
    error = failsByName ? byName.error : points.any.error;
  }
  setLastError(error != 0 ? error : kFailable[index].usualError);
  return true;
}

}  // namespace win32

namespace win32test {

void failCall(const std::string& function, unsigned n, DWORD error) {
  const std::size_t index = knownIndex(function);
  FaultPoints& points = faultPoints();
  std::lock_guard lock(points.mutex);
  points.byFunction[index] = {n, error};
}

void failAnyCall(unsigned n, DWORD error) {
  FaultPoints& points = faultPoints();
  std::lock_guard lock(points.mutex);
  points.any = {n, error};
  points.callsSinceFailAny = 0;
  points.failed = false;
}

unsigned failableCalls() {
  FaultPoints& points = faultPoints();
  std::lock_guard lock(points.mutex);
  return points.callsSinceFailAny;
}

unsigned callsOf(const std::string& function) {
  const std::size_t index = knownIndex(function);
  FaultPoints& points = faultPoints();
  std::lock_guard lock(points.mutex);
  return points.callsOf[index];
}

bool callFailed() {
  FaultPoints& points = faultPoints();
  std::lock_guard lock(points.mutex);
  return points.failed;
}

}  // namespace win32test
