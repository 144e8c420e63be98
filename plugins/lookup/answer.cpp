// The two look-ups and what an answer object holds: host strings made from the sockets
// library's host entry, released by Close or the destructor.
#include <windows.h>
#include <winsock.h>

#include "lookup.h"

namespace {

// The block of an array holds the entry count plus two and a half words.
constexpr SIZE_T kArraySpare = 10;

REALstring* NewStringArray(int32_t count) {
  return static_cast<REALstring*>(GlobalAlloc(GPTR, static_cast<SIZE_T>(count) * sizeof(REALstring) + kArraySpare));
}

// The entries the array's block has room for. The counts are properties the program may
// assign, so every walk over an array is bounded by its block as well.
int32_t ArrayCapacity(REALstring* array) {
  const SIZE_T size = GlobalSize(array);
  return size > kArraySpare ? static_cast<int32_t>((size - kArraySpare) / sizeof(REALstring)) : 0;
}

int32_t ListLength(char** list) {
  int32_t count = 0;
  while (list != nullptr && list[count] != nullptr) ++count;
  return count;
}

void ReleaseString(REALstring& s) {
  if (s != nullptr) REALUnlockString(s);
  s = nullptr;
}

void ReleaseArray(REALstring*& array, int32_t& count) {
  if (array != nullptr) {
    const int32_t capacity = ArrayCapacity(array);
    for (int32_t i = 0; i < capacity; ++i) ReleaseString(array[i]);
    GlobalFree(array);
    array = nullptr;
  }
  count = 0;
}

REALobject AnswerFrom(const hostent* entry) {
  if (entry == nullptr) return nullptr;
  REALobject object = PluginNewInstance("DNSLookupKZV");
  if (object == nullptr) return nullptr;
  DNSLookupFields* fields = DNSLookupData(object);
  fields->addressType = entry->h_addrtype;
  fields->name = StringFromCString(entry->h_name, kREALEncodingUTF8);

  const int32_t aliasCount = ListLength(entry->h_aliases);
  if (REALstring* aliases = NewStringArray(aliasCount)) {
    for (int32_t i = 0; i < aliasCount; ++i) aliases[i] = StringFromCString(entry->h_aliases[i], kREALEncodingUTF8);
    fields->aliases = aliases;
    fields->aliasCount = aliasCount;
  }

  const int32_t addressCount = ListLength(entry->h_addr_list);
  REALstring* addresses = NewStringArray(addressCount);
  if (addresses == nullptr) return object;
  for (int32_t i = 0; i < addressCount; ++i) {
    addresses[i] = StringFromBytes(entry->h_addr_list[i], entry->h_length, kREALEncodingUnknown);
  }
  fields->addresses = addresses;
  fields->addressCount = addressCount;
  // Address is a second reference to the first address, kept only when one can be taken.
  if (addressCount > 0 && addresses[0] != nullptr && REALLockString.available()) {
    REALLockString(addresses[0]);
    fields->address = addresses[0];
  }
  return object;
}

REALstring IndexedString(REALstring* array, int32_t count, int32_t index) {
  if (array == nullptr || index < 0 || index >= count || index >= ArrayCapacity(array)) return nullptr;
  // The program gets a reference of its own, or nothing when the host cannot give one.
  REALstring entry = array[index];
  if (entry == nullptr || !REALLockString.available()) return nullptr;
  REALLockString(entry);
  return entry;
}

}  // namespace

REALobject LookupHostByName(REALstring hostName) {
  if (hostName == nullptr) return nullptr;
  return AnswerFrom(gethostbyname(StringChars(hostName)));
}

// An address is four raw bytes in network order; a shorter string is no address (its
// bytes would be read past its end).
REALobject LookupHostByAddress(REALstring hostAddress) {
  if (hostAddress == nullptr || StringLength(hostAddress) < 4) return nullptr;
  return AnswerFrom(gethostbyaddr(StringChars(hostAddress), 4, AF_INET));
}

REALstring DNSLookupAlias(REALobject object, int32_t index) {
  const DNSLookupFields* fields = DNSLookupData(object);
  return IndexedString(fields->aliases, fields->aliasCount, index);
}

REALstring DNSLookupAddress(REALobject object, int32_t index) {
  const DNSLookupFields* fields = DNSLookupData(object);
  return IndexedString(fields->addresses, fields->addressCount, index);
}

// Close and the destructor: everything released and cleared, so a second run does nothing.
void DNSLookupClose(REALobject object) {
  DNSLookupFields* fields = DNSLookupData(object);
  ReleaseString(fields->name);
  ReleaseString(fields->address);
  ReleaseArray(fields->aliases, fields->aliasCount);
  ReleaseArray(fields->addresses, fields->addressCount);
}
