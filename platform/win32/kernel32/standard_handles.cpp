// The standard handles: by default file handles over this process's real standard input,
// output and error (made on first use, each over its own copy of the descriptor), which
// SetStdHandle may replace. A descriptor the process was started without gives NULL, as
// a program without a console has no standard handles.
#include <fcntl.h>

#include <array>
#include <cerrno>
#include <optional>

#include <windows.h>

#include "common/errors.h"
#include "common/handles.h"
#include "common/shared_state.h"
#include "common/system_library.h"
#include "common/unique_fd.h"
#include "kernel32/file_objects.h"

namespace {

using win32::fail;

constexpr std::size_t kStandardHandles = 3;  // input, output, error

struct StandardHandles {
  std::array<std::optional<HANDLE>, kStandardHandles> inherited;  // made on first use
  std::array<std::optional<HANDLE>, kStandardHandles> chosen;     // by SetStdHandle
};

// SetStdHandle's choices are undone; a handle the process started with that was closed is
// made again on its next use.
const win32::SharedState<StandardHandles> standardHandles([](StandardHandles& handles) {
  for (std::size_t i = 0; i < kStandardHandles; ++i) {
    handles.chosen[i].reset();
    if (handles.inherited[i] && *handles.inherited[i] != nullptr && !win32::isLiveHandle(*handles.inherited[i])) {
      handles.inherited[i].reset();
    }
  }
});

// The slot of STD_INPUT_HANDLE, STD_OUTPUT_HANDLE or STD_ERROR_HANDLE.
std::optional<std::size_t> slotOf(DWORD which) {
  switch (which) {
    case STD_INPUT_HANDLE: return 0;
    case STD_OUTPUT_HANDLE: return 1;
    case STD_ERROR_HANDLE: return 2;
    default: return std::nullopt;
  }
}

// The handle over the process's own descriptor, NULL when it has none; nothing when it
// cannot be made now (out of descriptors), so that a later call tries again.
std::optional<HANDLE> inheritedHandle(std::size_t slot) {
  const int descriptor = static_cast<int>(slot);
  if (fcntl(descriptor, F_GETFD) < 0) return HANDLE(nullptr);
  win32::UniqueFd copy(fcntl(descriptor, F_DUPFD_CLOEXEC, 3));
  if (!copy) return win32::failWithErrno(errno, std::optional<HANDLE>());
  const DWORD access = slot == 0 ? GENERIC_READ : GENERIC_WRITE;
  return win32::addInheritedHandle(win32::kernel32::fileOverDescriptor(std::move(copy), access));
}

}  // namespace

extern "C" {

HANDLE WINAPI GetStdHandle(DWORD nStdHandle) {
  return win32::guarded(INVALID_HANDLE_VALUE, [&]() -> HANDLE {
    const std::optional<std::size_t> slot = slotOf(nStdHandle);
    if (!slot) return fail(ERROR_INVALID_HANDLE, INVALID_HANDLE_VALUE);
    const auto handles = standardHandles.lock();
    if (handles->chosen[*slot]) return *handles->chosen[*slot];
    if (!handles->inherited[*slot]) handles->inherited[*slot] = inheritedHandle(*slot);
    return handles->inherited[*slot] ? *handles->inherited[*slot] : HANDLE(nullptr);
  });
}

BOOL WINAPI SetStdHandle(DWORD nStdHandle, HANDLE hHandle) {
  return win32::guarded(FALSE, [&]() -> BOOL {
    const std::optional<std::size_t> slot = slotOf(nStdHandle);
    if (!slot) return fail(ERROR_INVALID_HANDLE, FALSE);
    const auto handles = standardHandles.lock();
    handles->chosen[*slot] = hHandle;
    return TRUE;
  });
}

}  // extern "C"

namespace {

const win32::SystemLibrary kernel32StandardHandles("KERNEL32", {
    WIN32_EXPORT(GetStdHandle),
    WIN32_EXPORT(SetStdHandle),
});

}  // namespace
