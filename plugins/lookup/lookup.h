// DNSLookupKZV: the answer of one host look-up, kept in the object's instance data.
#pragma once

#include <rb/plugin.h>

#include <cstddef>

struct DNSLookupFields {
  REALstring name;        // 0: the official host name
  REALstring* aliases;    // 4: a GlobalAlloc block of host strings, or null
  int32_t aliasCount;     // 8
  int32_t addressType;    // 12: the address family, 2 for IPv4
  REALstring address;     // 16: the first address, a second reference to addresses[0]
  REALstring* addresses;  // 20: a GlobalAlloc block of host strings (raw address bytes), or null
  int32_t addressCount;   // 24
};
static_assert(sizeof(DNSLookupFields) == 28, "DNSLookupKZV instance data: seven words");
static_assert(offsetof(DNSLookupFields, aliasCount) == 8, "AliasCount is read by the host");
static_assert(offsetof(DNSLookupFields, addressType) == 12, "AddressType is read by the host");
static_assert(offsetof(DNSLookupFields, address) == 16, "Address is read by the host");
static_assert(offsetof(DNSLookupFields, addressCount) == 24, "AddressesCount is read by the host");

extern REALclassDefinition gDNSLookupClass;

inline DNSLookupFields* DNSLookupData(REALobject object) {
  return ClassData<DNSLookupFields>(object, gDNSLookupClass);
}

// Registered functions.
REALobject LookupHostByName(REALstring hostName);
REALobject LookupHostByAddress(REALstring hostAddress);
REALstring DNSLookupAlias(REALobject object, int32_t index);
REALstring DNSLookupAddress(REALobject object, int32_t index);
void DNSLookupClose(REALobject object);
