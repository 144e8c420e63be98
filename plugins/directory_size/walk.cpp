// The folder walk behind Update and CalculateDirectorySizeKZV.
#include <windows.h>

#include <rb/object_hold.h>

#include <algorithm>
#include <cstring>

#include "directory_size.h"

namespace {

// Totals the files and folders below a folder into the object's DirectorySize fields.
// DirectorySizeUpdate clears the fields, keeps a reference to the folder and starts Walk, which
// calls itself for subfolders and adds to the same fields, so totals grow while the walk runs. The
// cancel flag lives there too and stops every level. CalculateDirectorySize runs this on a new
// object, and DirectorySizeClose gives the folder reference back.
bool IsDotEntry(const char* name) {
  return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

// The walk's working storage, one block for the whole walk: the search pattern of the folder
// being listed, whose start is that folder's path. A sub-folder's pattern is built on that
// start, as the folder's own is not needed once its search has begun, and the block grows
// when a deeper path needs more room.
class PatternStorage {
 public:
  PatternStorage() = default;
  PatternStorage(const PatternStorage&) = delete;
  PatternStorage& operator=(const PatternStorage&) = delete;
  ~PatternStorage() {
    if (block_ != nullptr) GlobalFree(block_);
  }

  // Room for `size` bytes, the bytes written so far kept; false when the memory cannot be had.
  bool reserve(size_t size) {
    if (size <= size_) return true;
    const size_t grown = block_ == nullptr ? size + MAX_PATH : std::max(size, 2 * size_);
    HGLOBAL block = block_ == nullptr ? GlobalAlloc(GMEM_FIXED, grown) : GlobalReAlloc(block_, grown, GMEM_MOVEABLE);
    if (block == nullptr) return false;
    block_ = block;
    size_ = grown;
    return true;
  }
  char* chars() const { return static_cast<char*>(block_); }

 private:
  HGLOBAL block_ = nullptr;
  size_t size_ = 0;
};

// The folder path is the directory (the first `directoryLength` characters of the storage),
// "\" unless it already ends so, then the name and "\" when given; the search pattern is the
// folder path followed by "*.*".
int32_t Walk(bool recursive, REALobject object, PatternStorage& storage, size_t directoryLength, const char* name) {
  const size_t nameLength = std::strlen(name);
  if (!storage.reserve(directoryLength + nameLength + 6)) return -1;
  char* const pattern = storage.chars();
  size_t folderLength = directoryLength;
  if (folderLength == 0 || pattern[folderLength - 1] != '\\') pattern[folderLength++] = '\\';
  if (nameLength > 0) {
    std::memcpy(pattern + folderLength, name, nameLength);
    folderLength += nameLength;
    pattern[folderLength++] = '\\';
  }
  std::memcpy(pattern + folderLength, "*.*", 4);

  WIN32_FIND_DATAA entry;
  HANDLE search = FindFirstFileA(pattern, &entry);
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
        int32_t code = Walk(recursive, object, storage, folderLength, child);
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
  const char* directory = StringChars(path);
  const size_t directoryLength = std::strlen(directory);
  PatternStorage storage;
  int32_t code = storage.reserve(directoryLength + 1) ? 0 : -1;
  if (code == 0) {
    std::memcpy(storage.chars(), directory, directoryLength);
    code = Walk(recursive != 0, object, storage, directoryLength, "");
  }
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

// The caller receives the new object's reference; on failure it is released here and nil is
// returned.
REALobject CalculateDirectorySize(REALfolderItem folder, RBBoolean recursive, int32_t ticks) {
  REALobject object = PluginNewInstance("DirectorySizeKZV");
  if (object == nullptr) return nullptr;
  if (DirectorySizeUpdate(object, folder, recursive, ticks)) return object;
  REALUnlockObject(object);
  return nullptr;
}
