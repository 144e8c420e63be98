// DirectorySizeKZV: the totals of a folder walk, kept in the object's instance data.
#pragma once

#include <rb/plugin.h>

#include <cstddef>

// The layout is fixed, because properties are registered by byte offset into it. The offsets in
// the comments need a 4-byte REALfolderItem: eight doubles take 64 bytes, the reference 4, and
// nine 32-bit fields 36, which makes 104.
struct DirectorySizeFields {
  double visiblePhysicalDataSize;       // 0
  double visibleLogicalDataSize;        // 8
  double visiblePhysicalResourceSize;   // 16
  double visibleLogicalResourceSize;    // 24
  double hiddenPhysicalDataSize;        // 32
  double hiddenLogicalDataSize;         // 40
  double hiddenPhysicalResourceSize;    // 48
  double hiddenLogicalResourceSize;     // 56
  REALfolderItem directory;             // 64
  // A program may set this while the walk yields; the walk then stops early and still reports
  // success.
  int32_t cancel;                       // 68
  int32_t yieldTicks;                   // 72
  int32_t ignoreHiddenFolderContent;    // 76
  int32_t lastYield;                    // 80
  int32_t hiddenFilesCount;             // 84
  int32_t hiddenFolderCount;            // 88
  int32_t visibleFilesCount;            // 92
  int32_t visibleFolderCount;           // 96
  // Keeps the size at 104 whatever the alignment of double. Without it the struct would be 100
  // bytes where double aligns to 4.
  uint32_t unused;                      // 100
};
static_assert(sizeof(DirectorySizeFields) == 104, "DirectorySizeKZV instance data");
static_assert(offsetof(DirectorySizeFields, directory) == 64, "Directory is read by the host");
static_assert(offsetof(DirectorySizeFields, cancel) == 68, "Cancel is read by the host");
static_assert(offsetof(DirectorySizeFields, ignoreHiddenFolderContent) == 76, "read by the host");
static_assert(offsetof(DirectorySizeFields, hiddenFilesCount) == 84, "read by the host");
static_assert(offsetof(DirectorySizeFields, visibleFolderCount) == 96, "read by the host");

extern REALclassDefinition gDirectorySizeClass;

inline DirectorySizeFields* DirectorySizeData(REALobject object) {
  return ClassData<DirectorySizeFields>(object, gDirectorySizeClass);
}

// Registered functions.
RBBoolean DirectorySizeUpdate(REALobject object, REALfolderItem folder, RBBoolean recursive, int32_t ticks);
// Serves as the Close method and in the class record too, so it must stand being called more than
// once on one object.
void DirectorySizeClose(REALobject object);
// Answers nil when the object cannot be created or the walk fails, so no partial totals reach the
// caller.
REALobject CalculateDirectorySize(REALfolderItem folder, RBBoolean recursive, int32_t ticks);
