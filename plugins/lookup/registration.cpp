// What KZVLookupPlugin registers: the class DNSLookupKZV, then the two look-ups.
#include <rb/records.h>

#include "lookup.h"

namespace {

// Tables and the class record that PluginEntry hands to the host. The properties are offsets into
// DNSLookupFields, so a program reads and writes the very words that AnswerFrom fills and Close
// clears. The look-ups stand apart as global methods that return such an object, while its aliases
// and addresses are reached by index through its own methods.
REALproperty gProperties[] = {
    DirectProperty("Name", "String", offsetof(DNSLookupFields, name), Write::Direct),
    DirectProperty("AliasCount", "Integer", offsetof(DNSLookupFields, aliasCount), Write::Direct),
    DirectProperty("AddressType", "Integer", offsetof(DNSLookupFields, addressType), Write::Direct),
    DirectProperty("Address", "String", offsetof(DNSLookupFields, address), Write::Direct),
    DirectProperty("AddressesCount", "Integer", offsetof(DNSLookupFields, addressCount), Write::Direct),
};

REALmethodDefinition gMethods[] = {
    Method(DNSLookupAlias, "Aliases(index as integer) as string"),
    Method(DNSLookupAddress, "Addresses(index as integer) as string"),
    Method(DNSLookupClose, "Close"),
};

REALmethodDefinition gGlobalMethods[] = {
    Method(LookupHostByName, "LookupHostbyNameKZV(HostName as string) as DNSLookupKZV"),
    Method(LookupHostByAddress, "LookupHostbyAddressKZV(HostAddress as string) as DNSLookupKZV"),
};

}  // namespace

// DNSLookupClose stands here as well as in gMethods, so it can run twice on one object and must
// leave its fields cleared.
REALclassDefinition gDNSLookupClass = ClassRecord("DNSLookupKZV", nullptr, sizeof(DNSLookupFields), nullptr,
                                                  FunctionWord(DNSLookupClose), Tables(gProperties, gMethods));

void PluginEntry() {
  RegisterClassDefinition(&gDNSLookupClass);
  RegisterMethods(gGlobalMethods);
}
