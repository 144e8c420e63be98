// Date: its fields, read and written (a field out of its range carries into the next, as
// REALbasic's dates do), and its SQL form. New Date is now.
#include <cstdio>

#include "native_members.h"

namespace rbscript {

using rbhost::Host;
using rbhost::ObjectRef;
using rbhost::Value;

namespace {

enum Field : int32_t { kYear, kMonth, kDay, kHour, kMinute, kSecond };

template <int32_t F>
Value GetField(Host& host, const ObjectRef& self, const NativeArgs&) {
  return Value(host.dateField(self, F));
}

template <int32_t F>
void SetField(Host& host, const ObjectRef& self, const NativeArgs&, const Value& value) {
  host.setDateField(self, F, IntegerArgument(value, "a Date's field"));
}

// "yyyy-mm-dd".
Value SqlDate(Host& host, const ObjectRef& self, const NativeArgs&) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", host.dateField(self, kYear), host.dateField(self, kMonth),
                host.dateField(self, kDay));
  return Value(host.string(text));
}

const NativeMember kMembers[] = {
    {"Year", 0, GetField<kYear>, SetField<kYear>},
    {"Month", 0, GetField<kMonth>, SetField<kMonth>},
    {"Day", 0, GetField<kDay>, SetField<kDay>},
    {"Hour", 0, GetField<kHour>, SetField<kHour>},
    {"Minute", 0, GetField<kMinute>, SetField<kMinute>},
    {"Second", 0, GetField<kSecond>, SetField<kSecond>},
    {"SQLDate", 0, SqlDate, nullptr},
};

}  // namespace

const NativeClass kDateClass{rbhost::BuiltIn::Date, kMembers, std::size(kMembers), nullptr, 0};

}  // namespace rbscript
