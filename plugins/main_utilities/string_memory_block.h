// StringMemoryBlockKZV: a memoryblock whose bytes are a string's characters, in place.
#pragma once

#include <rb/plugin.h>

struct StringMemoryBlockFields {
  REALstring storageString;  // locked while stored
};
static_assert(sizeof(StringMemoryBlockFields) == 4, "StringMemoryBlockKZV instance data");

extern REALclassDefinition gStringMemoryBlockClass;

void StringMemoryBlockDestructor(REALobject object);
REALstring StringMemoryBlockStorageString(REALobject object, int32_t param);
