// Queries on the file a folder item names, by its path in the system encoding.
#include <windows.h>

#include "large_stream.h"

namespace {

// `query`(path) with the item's path, or `none` when the item has no path.
template <typename Result, typename Query>
Result WithPath(REALfolderItem item, Result none, Query&& query) {
  REALstring path = FolderItemPath(item);
  if (path == nullptr) return none;
  const Result result = query(StringChars(path));
  REALUnlockString(path);
  return result;
}

double AsDouble(DWORD high, DWORD low) {
  return static_cast<double>(static_cast<int64_t>((static_cast<uint64_t>(high) << 32) | low));
}

template <DWORD Bit>
RBBoolean HasAttribute(REALfolderItem item) {
  return WithPath<RBBoolean>(item, false, [](const char* path) -> RBBoolean {
    const DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & Bit) != 0;
  });
}

}  // namespace

// The length the directory entry gives; 0 when there is none.
double FileDataLength(REALfolderItem item) {
  return WithPath(item, 0.0, [](const char* path) {
    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstFileA(path, &entry);
    if (search == INVALID_HANDLE_VALUE) return 0.0;
    FindClose(search);
    return AsDouble(entry.nFileSizeHigh, entry.nFileSizeLow);
  });
}

double CompressedFileLength(REALfolderItem item) {
  return WithPath(item, 0.0, [](const char* path) {
    DWORD high = 0;
    const DWORD low = GetCompressedFileSizeA(path, &high);
    if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) return 0.0;
    return AsDouble(high, low);
  });
}

RBBoolean IsCompressedFile(REALfolderItem item) { return HasAttribute<FILE_ATTRIBUTE_COMPRESSED>(item); }
RBBoolean IsEncryptedFile(REALfolderItem item) { return HasAttribute<FILE_ATTRIBUTE_ENCRYPTED>(item); }
