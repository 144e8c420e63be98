// TimeZoneKZV: the offset from UTC now in effect, filled in when the object is made.
#include <windows.h>

#include <cstring>

#include "system_utilities.h"

namespace {

TimeZoneFields* TimeZoneData(REALobject object) { return ClassData<TimeZoneFields>(object, gTimeZoneClass); }

}  // namespace

// The bias (minutes to add to local time for UTC) with that of standard or daylight time
// when the system says which is in effect; the hours and minutes keep its sign (a bias of
// -90 is 1 hour 30 minutes, one of 210 is -3 hours -30 minutes). The fields stay 0 when
// the system cannot tell.
void TimeZoneConstructor(REALobject object) {
  TIME_ZONE_INFORMATION zone;
  std::memset(&zone, 0, sizeof zone);
  const DWORD answer = GetTimeZoneInformation(&zone);
  if (answer == TIME_ZONE_ID_INVALID) return;
  LONG bias = zone.Bias;
  if (answer == TIME_ZONE_ID_STANDARD) bias += zone.StandardBias;
  if (answer == TIME_ZONE_ID_DAYLIGHT) bias += zone.DaylightBias;
  TimeZoneFields* fields = TimeZoneData(object);
  fields->totalSeconds = -bias * 60;
  fields->hours = -bias / 60;
  fields->minutes = -bias % 60;
  fields->seconds = 0;
  fields->latitude = 0.0;
  fields->longitude = 0.0;
}

double TimeZoneLatitude(REALobject object, int32_t) { return TimeZoneData(object)->latitude; }
double TimeZoneLongitude(REALobject object, int32_t) { return TimeZoneData(object)->longitude; }
