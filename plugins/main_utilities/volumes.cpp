// The folderitem extension's volume sizes and its test for a file open elsewhere.
#include <windows.h>

#include <rb/global_buffer.h>

#include <cstring>

#include "system_utilities.h"

namespace {

struct VolumeSpace {
  ULONGLONG total;
  ULONGLONG free;  // the volume's total free bytes, not those available to the caller
};

bool QueryFolder(const char* folder, VolumeSpace& space) {
  ULARGE_INTEGER available, total, free;
  if (!GetDiskFreeSpaceExA(folder, &available, &total, &free)) return false;
  space.total = total.QuadPart;
  space.free = free.QuadPart;
  return true;
}

// The folder part of a path, up to and with its last separator; empty when it has none.
bool ParentFolder(const char* path, GlobalBuffer& folder) {
  const char* last = nullptr;
  for (const char* c = path; *c != '\0'; ++c) {
    if (*c == '\\' || *c == '/') last = c;
  }
  if (last == nullptr || !folder) return false;
  std::memcpy(folder.chars(), path, static_cast<size_t>(last - path + 1));
  return true;
}

// The space of the volume that holds the item. Only a folder names a volume, so a file's
// volume is found through the folder that holds it.
bool QueryVolume(REALfolderItem item, VolumeSpace& space) {
  REALstring path = FolderItemPath(item);
  if (path == nullptr) return false;
  bool found = QueryFolder(StringChars(path), space);
  if (!found && GetLastError() == ERROR_DIRECTORY) {
    GlobalBuffer folder(StringLength(path) + 1);
    found = ParentFolder(StringChars(path), folder) && QueryFolder(folder.chars(), space);
  }
  REALUnlockString(path);
  return found;
}

// In kilobytes, cut to 32 bits, or in bytes as a double; -1 when there is no figure.
int32_t InKilobytes(REALfolderItem item, ULONGLONG VolumeSpace::*figure) {
  VolumeSpace space;
  return QueryVolume(item, space) ? static_cast<int32_t>(static_cast<uint32_t>(space.*figure / 1024)) : -1;
}

double InBytes(REALfolderItem item, ULONGLONG VolumeSpace::*figure) {
  VolumeSpace space;
  return QueryVolume(item, space) ? static_cast<double>(space.*figure) : -1.0;
}

}  // namespace

int32_t VolumeSizeKB(REALfolderItem item) { return InKilobytes(item, &VolumeSpace::total); }
double VolumeSize(REALfolderItem item) { return InBytes(item, &VolumeSpace::total); }
int32_t VolumeFreeSizeKB(REALfolderItem item) { return InKilobytes(item, &VolumeSpace::free); }
double VolumeFreeSize(REALfolderItem item) { return InBytes(item, &VolumeSpace::free); }

// True when the file cannot be opened for reading and writing without sharing, whatever
// the reason: another open holds it, the system refuses to let it be written, or the open
// could not be tried. A file that is not there is no file open.
RBBoolean IsFileDataForkOpenReadWrite(REALfolderItem item) {
  REALstring path = FolderItemPath(item);
  if (path == nullptr) return false;
  HANDLE file = CreateFileA(StringChars(path), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  const DWORD error = file == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
  REALUnlockString(path);
  if (file != INVALID_HANDLE_VALUE) {
    CloseHandle(file);
    return false;
  }
  return error != ERROR_SUCCESS && error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
}
