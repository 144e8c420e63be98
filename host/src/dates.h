// Dates: a Date keeps a moment as REALbasic does, in seconds since 1 January 1904 at
// midnight, local time. Its fields (0 year, 1 month, 2 day, 3 hour, 4 minute, 5 second)
// are read from that moment and written into it, so that a field out of its range carries
// into the next (month 13 is January of the next year, day 0 the last day of the month
// before). A new Date is now.
#pragma once

#include <cstdint>

#include "state.h"

namespace rbhost {

struct DateFields {
  double totalSeconds;
};

enum class DateField : int32_t { Year = 0, Month, Day, Hour, Minute, Second };

void InitializeDate(HostState& host, REALobject date);
int32_t DateFieldOf(const DateFields& date, DateField field);
void SetDateField(DateFields& date, DateField field, int32_t value);
// 1 Sunday to 7 Saturday.
int32_t DayOfWeekOf(const DateFields& date);

}  // namespace rbhost
