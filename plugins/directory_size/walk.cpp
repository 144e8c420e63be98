// The folder walk behind Update and CalculateDirectorySizeKZV.
#include <windows.h>

#include <rb/global_buffer.h>
#include <rb/object_hold.h>

#include <cstring>

#include "directory_size.h"

namespace {

bool IsDotEntry(const char* name) {
  return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

// The search pattern is the folder path followed by "*.*"; the folder path (the first
// `directoryLength` characters of `directory`) is the directory, "\" unless it already ends
// so, then the name and "\" when given. The walks of sub-folders build on the folder path
// as the start of this folder's pattern.
int32_t Walk(bool recursive, REALobject object, const char* directory, size_t directoryLength, const char* name) {
  const size_t nameLength = std::strlen(name);
  GlobalBuffer pattern(directoryLength + nameLength + 6);
  if (!pattern) return -1;
  char* end = pattern.chars();
  std::memcpy(end, directory, directoryLength);
  end += directoryLength;
  if (directoryLength == 0 || directory[directoryLength - 1] != '\\') *end++ = '\\';
  if (nameLength > 0) {
    std::memcpy(end, name, nameLength);
    end += nameLength;
    *end++ = '\\';
  }
  const size_t folderLength = static_cast<size_t>(end - pattern.chars());
  std::memcpy(end, "*.*", 4);

  WIN32_FIND_DATAA entry;
  HANDLE search = FindFirstFileA(pattern.chars(), &entry);
  if (search == INVALID_HANDLE_VALUE) return static_cast<int32_t>(GetLastError());

  DirectorySizeFields* fields = DirectorySizeData(object);
  YieldThrottle(fields->yieldTicks, &fields->lastYield);
  do {
    if (fields->cancel != 0) break;
    const bool hidden = (entry.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) != 0;
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      if (IsDotEntry(entry.cFileName)) continue;
      ++(hidden ? fields->hiddenFolderCount : fields->visibleFolderCount);
      // A reparse point (a link to a folder) is counted but not entered: following it
      // could lead back to a folder of this walk and never end.
      const bool link = (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
      if (recursive && !link && !(fields->ignoreHiddenFolderContent != 0 && hidden)) {
        const char* child = entry.cAlternateFileName[0] != 0 ? entry.cAlternateFileName : entry.cFileName;
        int32_t code = Walk(recursive, object, pattern.chars(), folderLength, child);
        if (code != 0) {
          FindClose(search);
          return code;
        }
      }
    } else {
      const int64_t length =
          static_cast<int64_t>((static_cast<uint64_t>(entry.nFileSizeHigh) << 32) | entry.nFileSizeLow);
      (hidden ? fields->hiddenLogicalDataSize : fields->visibleLogicalDataSize) += static_cast<double>(length);
      ++(hidden ? fields->hiddenFilesCount : fields->visibleFilesCount);
    }
  } while (FindNextFileA(search, &entry));
  // A listing that ends with an error, not with its last entry, counted only part of the
  // folder: the walk fails as it does for a folder it cannot list.
  const DWORD ended = fields->cancel != 0 ? ERROR_NO_MORE_FILES : GetLastError();
  FindClose(search);
  return ended == ERROR_NO_MORE_FILES ? 0 : static_cast<int32_t>(ended);
}

}  // namespace

RBBoolean DirectorySizeUpdate(REALobject object, REALfolderItem folder, RBBoolean recursive, int32_t ticks) {
  // Program code runs during the walk's yields and may drop its last reference to the object.
  ObjectHold hold(object);
  DirectorySizeFields* fields = DirectorySizeData(object);
  fields->cancel = 0;
  fields->yieldTicks = ticks;
  YieldThrottleStart(&fields->lastYield);
  fields->visiblePhysicalDataSize = fields->visibleLogicalDataSize = 0;
  fields->visiblePhysicalResourceSize = fields->visibleLogicalResourceSize = 0;
  fields->hiddenPhysicalDataSize = fields->hiddenLogicalDataSize = 0;
  fields->hiddenPhysicalResourceSize = fields->hiddenLogicalResourceSize = 0;
  fields->hiddenFilesCount = fields->hiddenFolderCount = 0;
  fields->visibleFilesCount = fields->visibleFolderCount = 0;

  if (fields->directory != nullptr) {
    REALUnlockObject(fields->directory);
    fields->directory = nullptr;
  }
  if (folder != nullptr) {
    REALLockObject(folder);
    fields->directory = folder;
  }

  REALstring path = FolderItemPath(folder);
  if (path == nullptr) return false;
  const char* chars = StringChars(path);
  int32_t code = Walk(recursive != 0, object, chars, std::strlen(chars), "");
  REALUnlockString(path);
  if (code != 0) return false;
  fields->visiblePhysicalDataSize = fields->visibleLogicalDataSize;
  fields->hiddenPhysicalDataSize = fields->hiddenLogicalDataSize;
  return true;
}

void DirectorySizeClose(REALobject object) {
  DirectorySizeFields* fields = DirectorySizeData(object);
  if (fields->directory != nullptr) {
    REALUnlockObject(fields->directory);
    fields->directory = nullptr;
  }
}

REALobject CalculateDirectorySize(REALfolderItem folder, RBBoolean recursive, int32_t ticks) {
  REALobject object = PluginNewInstance("DirectorySizeKZV");
  if (object == nullptr) return nullptr;
  if (DirectorySizeUpdate(object, folder, recursive, ticks)) return object;
  REALUnlockObject(object);
  return nullptr;
}
