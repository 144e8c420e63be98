// FSSpec records: a folder item's, and the folder item of one.
#include <qt/helpers.h>

#include <cstring>

#include "system_utilities.h"

namespace {

constexpr int32_t kFileSpecSize = sizeof(FSSpec);
static_assert(kFileSpecSize == 262, "the record as the plug-in copies it");

// The buffer QuickTime writes a record's native path into.
constexpr long kPathBufferSize = 1024;

}  // namespace

REALmemoryBlock FileSpecOfFolderItem(REALfolderItem item) {
  FSSpec spec;
  std::memset(&spec, 0, sizeof spec);
  if (!FileSpecFromFolderItem(item, &spec)) return nullptr;
  return MemoryBlockFromBytes(&spec, kFileSpecSize);
}

// Only a memoryblock known to hold a whole record is read: a shorter one, or one whose
// size the host does not know, gives nil.
REALfolderItem FolderItemOfFileSpec(REALmemoryBlock block) {
  if (block == nullptr || memoryBlockGetSize(block) < kFileSpecSize) return nullptr;
  const void* bytes = memoryBlockGetPtr(block);
  if (bytes == nullptr) return nullptr;
  FSSpec spec;
  std::memcpy(&spec, bytes, sizeof spec);
  char path[kPathBufferSize] = {};
  if (FSSpecToNativePathName(&spec, path, kPathBufferSize, 0) != noErr) return nullptr;
  path[kPathBufferSize - 1] = '\0';
  return FolderItemFromPath(path);
}
