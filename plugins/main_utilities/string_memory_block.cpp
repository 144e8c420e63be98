// NewStringMemoryBlockKZV: the host keeps a memoryblock's byte address and size in words of
// its private object layout. A probe memoryblock over a known address shows the address
// word, and probe blocks of known sizes the size word; the new object's words are then
// set to the string's characters and length.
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

// The word of a host memoryblock that holds its size, or -1: the one word that holds the
// size in each of two probe blocks of different sizes.
int SizeWordOfMemoryBlocks() {
  constexpr int32_t kProbeSizes[] = {0x1D3, 0x2E9};
  REALmemoryBlock probes[] = {newMemoryBlock(kProbeSizes[0]), newMemoryBlock(kProbeSizes[1])};
  int found = -1;
  if (probes[0] != nullptr && probes[1] != nullptr) {
    const auto* first = reinterpret_cast<const uint32_t*>(probes[0]);
    const auto* second = reinterpret_cast<const uint32_t*>(probes[1]);
    for (int i = 0; i < kWordsSearched && found < 0; ++i) {
      if (first[i] == uint32_t{kProbeSizes[0]} && second[i] == uint32_t{kProbeSizes[1]}) found = i;
    }
  }
  for (REALmemoryBlock probe : probes) {
    if (probe != nullptr) REALUnlockObject(probe);
  }
  return found;
}

}  // namespace

REALobject NewStringMemoryBlock(REALstring data) {
  if (data == nullptr) return nullptr;
  REALobject block = PluginNewInstance("StringMemoryBlockKZV");
  if (block == nullptr) return nullptr;
  REALLockString(data);
  StringMemoryBlockData(block)->storageString = data;

  // The block gets the string's size too, so that every read of it stays inside the string.
  const int addressWord = AddressWordOfMemoryBlocks(data);
  const int sizeWord = addressWord < 0 ? -1 : SizeWordOfMemoryBlocks();
  if (sizeWord < 0) {
    REALUnlockObject(block);
    return nullptr;
  }
  auto* words = reinterpret_cast<uint32_t*>(block);
  words[addressWord] = reinterpret_cast<uintptr_t>(StringChars(data));
  words[sizeWord] = StringLength(data);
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
