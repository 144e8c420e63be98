#include "common/fault_points.h"

#include <mmsystem.h>
#include <winsock.h>

#include <win32_seam/system.h>

#include "common/errors.h"
#include "common/paths.h"
#include "common/process_wide.h"
#include "common/reset_hooks.h"

namespace {

constexpr substitute::FaultPoint kFaultPoints[] = {
#define WIN32_FAULT_POINT_ROW(library, name, usualError, variant) {#library, #name, usualError, variant},
    WIN32_FAULT_POINTS(WIN32_FAULT_POINT_ROW)
#undef WIN32_FAULT_POINT_ROW
};

struct Win32FaultPoints : substitute::FaultPoints {
  Win32FaultPoints() : FaultPoints(kFaultPoints) {}
};

const win32::ResetHook resetFaultPoints([] { win32::faultPoints().reset(); });

}  // namespace

namespace win32 {

substitute::FaultPoints& faultPoints() { return processWide<Win32FaultPoints>(); }

std::optional<substitute::Failure> failureOf(Failable function) {
  return faultPoints().failure(static_cast<std::size_t>(function));
}

bool failsNow(Failable function) {
  const std::optional<substitute::Failure> failure = failureOf(function);
  if (!failure) return false;
  if (failure->error != 0) setLastError(static_cast<DWORD>(failure->error));
  return true;
}

}  // namespace win32

namespace win32::seam {

substitute::FaultPoints& faultPoints() { return win32::faultPoints(); }

std::string comparableFolder(const std::string& nativePath) { return win32::comparableFolder(nativePath); }

}  // namespace win32::seam
