// NewStringMemoryBlockKZV: the host keeps a memoryblock's byte address in a word of its
// private object layout. A probe memoryblock over a known address shows which word; the
// new object's word is then pointed at the string's characters.
#include "main_utilities.h"
#include "string_memory_block.h"

namespace {

constexpr int kWordsSearched = 20;

StringMemoryBlockFields* StringMemoryBlockData(REALobject object) {
  return ClassData<StringMemoryBlockFields>(object, gStringMemoryBlockClass);
}

// The word of a host memoryblock that holds its byte address, or -1.
int AddressWordOfMemoryBlocks(void* knownAddress) {
  REALmemoryBlock probe = PtrToMemoryBlock(knownAddress);
  if (probe == nullptr) return -1;
  const auto* words = reinterpret_cast<const uint32_t*>(probe);
  int found = -1;
  for (int i = 0; i < kWordsSearched && found < 0; ++i) {
    if (words[i] == reinterpret_cast<uintptr_t>(knownAddress)) found = i;
  }
  REALUnlockObject(probe);
  return found;
}

}  // namespace

REALobject NewStringMemoryBlock(REALstring data) {
  if (data == nullptr) return nullptr;
  REALobject block = PluginNewInstance("StringMemoryBlockKZV");
  if (block == nullptr) return nullptr;
  REALLockString(data);
  StringMemoryBlockData(block)->storageString = data;

  const int word = AddressWordOfMemoryBlocks(data);
  if (word < 0) {
    REALUnlockObject(block);
    return nullptr;
  }
  reinterpret_cast<uint32_t*>(block)[word] = reinterpret_cast<uintptr_t>(StringChars(data));
  return block;
}

void StringMemoryBlockDestructor(REALobject object) {
  StringMemoryBlockFields* fields = StringMemoryBlockData(object);
  if (fields->storageString != nullptr) {
    REALUnlockString(fields->storageString);
    fields->storageString = nullptr;
  }
}

REALstring StringMemoryBlockStorageString(REALobject object, int32_t) {
  REALstring stored = StringMemoryBlockData(object)->storageString;
  if (stored != nullptr) REALLockString(stored);
  return stored;
}
