// File objects for handles that kernel32 makes other than by CreateFileA/W.
#pragma once

#include <memory>

#include <windows.h>

#include "common/handles.h"
#include "common/unique_fd.h"

namespace win32::kernel32 {

// A file object over a descriptor it takes over, with `access` (GENERIC_READ and/or
// GENERIC_WRITE) and no share mode claimed. ReadFile, WriteFile and CloseHandle treat
// its handle as a file's.
std::shared_ptr<HandleObject> fileOverDescriptor(UniqueFd fd, DWORD access);

}  // namespace win32::kernel32
