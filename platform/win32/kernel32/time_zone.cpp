// The time zone of this machine as Windows describes one: TZ, else the system's zone
// (/etc/localtime), read at every call. The yearly changes are those of the year of the
// moment asked about (now, unless a test chose another), found from the zone itself.
#include <time.h>

#include <optional>
#include <string>

#include <windows.h>
#include <win32_seam/machine.h>

#include "common/errors.h"
#include "common/fault_points.h"
#include "common/shared_state.h"
#include "common/system_library.h"

namespace {

struct Moment {
  std::optional<time_t> chosen;
};

const win32::SharedState<Moment> moment;

time_t momentAskedAbout() {
  const auto state = moment.lock();
  return state->chosen ? *state->chosen : time(nullptr);
}

// How the zone reads at one instant.
struct LocalState {
  long offset = 0;  // seconds east of UTC
  bool daylight = false;
  std::string abbreviation;
};

LocalState localStateAt(time_t instant) {
  tm local{};
  if (localtime_r(&instant, &local) == nullptr) return {};
  return {local.tm_gmtoff, local.tm_isdst > 0, local.tm_zone != nullptr ? local.tm_zone : ""};
}

// A change between standard and daylight time: its first instant, and how the zone read
// just before it.
struct Change {
  time_t at;
  LocalState before;
};

// The first instant after `from` (exclusive) up to `to` whose daylight flag differs from
// `from`'s, found by halving; the zone changes at most once between the two.
time_t firstInstantChanged(time_t from, time_t to, bool daylightAtFrom) {
  while (to - from > 1) {
    const time_t middle = from + (to - from) / 2;
    if (localStateAt(middle).daylight == daylightAtFrom) {
      from = middle;
    } else {
      to = middle;
    }
  }
  return to;
}

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {  // month 0-11
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 1 && isLeapYear(year) ? 29 : kDays[month];
}

// The change as a yearly rule: month, weekday, its week of the month (5 for the last
// one), and the local time as it read just before.
SYSTEMTIME yearlyRule(const Change& change) {
  const time_t wall = change.at + change.before.offset;
  tm when{};
  gmtime_r(&wall, &when);
  SYSTEMTIME rule{};
  rule.wMonth = static_cast<WORD>(when.tm_mon + 1);
  rule.wDayOfWeek = static_cast<WORD>(when.tm_wday);
  const bool last = when.tm_mday + 7 > daysInMonth(when.tm_year + 1900, when.tm_mon);
  rule.wDay = static_cast<WORD>(last ? 5 : (when.tm_mday - 1) / 7 + 1);
  rule.wHour = static_cast<WORD>(when.tm_hour);
  rule.wMinute = static_cast<WORD>(when.tm_min);
  rule.wSecond = static_cast<WORD>(when.tm_sec);
  return rule;
}

void copyName(WCHAR (&target)[32], const std::string& name) {
  size_t i = 0;
  for (; i < name.size() && i + 1 < 32; ++i) target[i] = static_cast<unsigned char>(name[i]);
  target[i] = 0;
}

// What the zone does in the year (in UTC) that holds `instant`.
struct Year {
  std::optional<LocalState> standard;
  std::optional<LocalState> daylight;
  std::optional<Change> toDaylight;
  std::optional<Change> toStandard;
};

Year yearAround(time_t instant) {
  tm now{};
  gmtime_r(&instant, &now);
  tm boundary{};
  boundary.tm_mday = 1;
  boundary.tm_year = now.tm_year;
  const time_t first = timegm(&boundary);
  boundary.tm_year = now.tm_year + 1;
  const time_t end = timegm(&boundary);

  Year found;
  auto note = [&found](const LocalState& state) {
    std::optional<LocalState>& kind = state.daylight ? found.daylight : found.standard;
    if (!kind) kind = state;
  };
  // A sample a day, and the year's last second; the zone changes at most once a day.
  constexpr time_t kDay = 24 * 60 * 60;
  time_t previousAt = first;
  LocalState previous = localStateAt(first);
  note(previous);
  for (time_t at = first + kDay; previousAt < end - 1; at += kDay) {
    const time_t sample = at < end ? at : end - 1;
    const LocalState state = localStateAt(sample);
    note(state);
    if (state.daylight != previous.daylight) {
      const time_t changed = firstInstantChanged(previousAt, sample, previous.daylight);
      (state.daylight ? found.toDaylight : found.toStandard).emplace(Change{changed, localStateAt(changed - 1)});
    }
    previous = state;
    previousAt = sample;
  }
  return found;
}

}  // namespace

namespace win32::seam {

void setTimeZoneMoment(long long secondsSince1970) {
  moment.lock()->chosen = static_cast<time_t>(secondsSince1970);
}

void useCurrentMoment() {
  moment.lock()->chosen.reset();
}

}  // namespace win32::seam

extern "C" {

DWORD WINAPI GetTimeZoneInformation(LPTIME_ZONE_INFORMATION lpTimeZoneInformation) {
  return win32::guarded(TIME_ZONE_ID_INVALID, [&]() -> DWORD {
    if (lpTimeZoneInformation == nullptr) return win32::fail(ERROR_NOACCESS, TIME_ZONE_ID_INVALID);
    if (win32::failsNow(win32::Failable::GetTimeZoneInformation)) return TIME_ZONE_ID_INVALID;
    tzset();  // TZ is read again at every call
    const time_t now = momentAskedAbout();
    const LocalState current = localStateAt(now);
    const Year year = yearAround(now);

    TIME_ZONE_INFORMATION info{};
    if (!year.standard || !year.daylight || !year.toDaylight || !year.toStandard) {
      // One offset all year: no yearly changes.
      info.Bias = -current.offset / 60;
      copyName(info.StandardName, current.abbreviation);
      *lpTimeZoneInformation = info;
      return TIME_ZONE_ID_UNKNOWN;
    }
    info.Bias = -year.standard->offset / 60;
    info.DaylightBias = -(year.daylight->offset - year.standard->offset) / 60;
    info.StandardDate = yearlyRule(*year.toStandard);
    info.DaylightDate = yearlyRule(*year.toDaylight);
    copyName(info.StandardName, year.standard->abbreviation);
    copyName(info.DaylightName, year.daylight->abbreviation);
    *lpTimeZoneInformation = info;
    return current.daylight ? TIME_ZONE_ID_DAYLIGHT : TIME_ZONE_ID_STANDARD;
  });
}

}  // extern "C"

namespace {

const win32::SystemLibrary kernel32TimeZone("KERNEL32", {WIN32_EXPORT(GetTimeZoneInformation)});

}  // namespace
