#include "dates.h"

#include <cmath>

#include "entry.h"
#include "rbhost/system.h"

namespace rbhost {

namespace {

constexpr int64_t kSecondsPerDay = 86400;

// Rounds towards minus infinity, where C++ division rounds towards zero. Moments before 1904 need
// this: second -1 belongs to day -1, but -1 / 86400 alone is 0.
int64_t FloorDivide(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Days from 1 March of year 0 of the Gregorian calendar, counted in eras of 400 years
// (146097 days), so that every year's leap day falls at the end of its year.
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day) {
  // Months out of range carry into the year.
  year += FloorDivide(month - 1, 12);
  // Brings the month into 1 to 12 after the year has taken the carry; the year must go first, as
  // it needs the old month. Month 0 becomes 12 of the year before.
  month = month - 1 - FloorDivide(month - 1, 12) * 12 + 1;
  const int64_t marchYear = month <= 2 ? year - 1 : year;
  const int64_t era = FloorDivide(marchYear, 400);
  const int64_t yearOfEra = marchYear - era * 400;
  const int64_t marchMonth = month > 2 ? month - 3 : month + 9;
  // (153 * marchMonth + 2) / 5 is the number of days before the month, counted from March: 0 for
  // March, 31 for April, 61 for May. The day is simply added, so it may lie outside its month.
  const int64_t dayOfYear = (153 * marchMonth + 2) / 5 + day - 1;
  return era * 146097 + yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
}

struct Civil {
  int64_t year, month, day;
};

// The inverse of DaysFromCivil, with month and day in their normal ranges.
Civil CivilFromDays(int64_t days) {
  const int64_t era = FloorDivide(days, 146097);
  const int64_t dayOfEra = days - era * 146097;
  // Takes the leap days out before dividing by 365. On the last day of an era, 146096, this is
  // (146096 - 100 + 4 - 1) / 365 = 399, not 400.
  const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // Inverts the month formula: day 31 gives 157 / 153 = 1, which is April, and then day 31 - 31 +
  // 1 = 1.
  const int64_t marchMonth = (5 * dayOfYear + 2) / 153;
  const int64_t day = dayOfYear - (153 * marchMonth + 2) / 5 + 1;
  const int64_t month = marchMonth < 10 ? marchMonth + 3 : marchMonth - 9;
  return {era * 400 + yearOfEra + (month <= 2 ? 1 : 0), month, day};
}

const int64_t kEpochDays = DaysFromCivil(1904, 1, 1);

struct Moment {
  int64_t year, month, day, hour, minute, second;
};

// Flooring keeps the time of day in 0 to 86399 for negative counts too: -1 is day -1, second
// 86399, so 23:59:59 on 31 December 1903.
Moment MomentOf(const DateFields& date) {
  const int64_t total = static_cast<int64_t>(std::floor(date.totalSeconds));
  const int64_t days = FloorDivide(total, kSecondsPerDay);
  const int64_t inDay = total - days * kSecondsPerDay;
  const Civil civil = CivilFromDays(days + kEpochDays);
  return {civil.year, civil.month, civil.day, inDay / 3600, inDay / 60 % 60, inDay % 60};
}

double TotalSecondsOf(const Moment& m) {
  // The days are counted from the first of the month and the day added afterwards, so day 31 of
  // February in a common year becomes 3 March.
  const int64_t days = DaysFromCivil(m.year, m.month, 1) + (m.day - 1) - kEpochDays;
  return static_cast<double>(days * kSecondsPerDay + m.hour * 3600 + m.minute * 60 + m.second);
}

// Returns a reference so that one switch serves both reading and writing a field.
int64_t& FieldOf(Moment& m, DateField field) {
  switch (field) {
    case DateField::Year: return m.year;
    case DateField::Month: return m.month;
    case DateField::Day: return m.day;
    case DateField::Hour: return m.hour;
    case DateField::Minute: return m.minute;
    case DateField::Second: return m.second;
  }
  return m.second;
}

// Must hold before a number from outside is cast to DateField.
bool IsField(int32_t field) { return field >= 0 && field <= static_cast<int32_t>(DateField::Second); }

DateFields* FieldsOfDate(HostState& host, REALobject date) {
  if (!host.isLive(date) || host.classOf(date).builtIn != BuiltIn::Date) return nullptr;
  return host.builtInFields<DateFields>(date);
}

// A field that is no field reads as 0 and is not written.
int32_t DateFieldGetter(HostState& host, REALobject date, int32_t field) {
  const DateFields* fields = FieldsOfDate(host, date);
  return fields != nullptr && IsField(field) ? DateFieldOf(*fields, static_cast<DateField>(field)) : 0;
}

void DateFieldSetter(HostState& host, REALobject date, int32_t field, int32_t value) {
  DateFields* fields = FieldsOfDate(host, date);
  if (fields != nullptr && IsField(field)) SetDateField(*fields, static_cast<DateField>(field), value);
}

}  // namespace

void InitializeDate(HostState& host, REALobject date) {
  const LocalTime now = LocalTimeNow();
  Moment moment{now.year, now.month, now.day, now.hour, now.minute, now.second};
  if (host.todayYear != 0) {
    moment.year = host.todayYear;
    moment.month = host.todayMonth;
    moment.day = host.todayDay;
  }
  host.builtInFields<DateFields>(date)->totalSeconds = TotalSecondsOf(moment);
}

int32_t DateFieldOf(const DateFields& date, DateField field) {
  Moment moment = MomentOf(date);
  return static_cast<int32_t>(FieldOf(moment, field));
}

// Goes through whole seconds, so any fraction in totalSeconds is dropped, even when the value
// written equals the old one.
void SetDateField(DateFields& date, DateField field, int32_t value) {
  Moment moment = MomentOf(date);
  FieldOf(moment, field) = value;
  date.totalSeconds = TotalSecondsOf(moment);
}

// Day 0 gives (0 + 5) % 7 + 1 = 6, Friday. The added 7 keeps the sum positive before 1904: day -1
// gives 11 % 7 + 1 = 5, Thursday.
int32_t DayOfWeekOf(const DateFields& date) {
  const int64_t days = FloorDivide(static_cast<int64_t>(std::floor(date.totalSeconds)), kSecondsPerDay);
  // 1 January 1904 was a Friday.
  return static_cast<int32_t>((days % 7 + 7 + 5) % 7) + 1;
}

// Queries of a date every host answers the same.
EntryTable DateEntries() {
  static const EntryAddress kEntries[] = {
      Entry<&DateFieldGetter>("dateFieldGetter", Sweep::NotAPoint),
      Entry<&DateFieldSetter>("dateFieldSetter"),
  };
  return Entries(kEntries);
}

// Sets midnight of the given day, replacing whatever time the new object held. Values out of range
// carry, and the result is an empty reference when no date could be made.
ObjectRef Host::newDate(int32_t year, int32_t month, int32_t day) {
  ObjectRef date = newObject("Date");
  DateFields* fields = date ? FieldsOfDate(*state_, date.get()) : nullptr;
  if (fields == nullptr) return ObjectRef();
  fields->totalSeconds = TotalSecondsOf({year, month, day, 0, 0, 0});
  return date;
}

void Host::setToday(int32_t year, int32_t month, int32_t day) {
  state_->todayYear = year;
  state_->todayMonth = month;
  state_->todayDay = day;
}

int32_t Host::dateField(const ObjectRef& date, int32_t field) const {
  const DateFields* fields = date ? FieldsOfDate(*state_, date.get()) : nullptr;
  if (fields == nullptr) throw HostError("not a date");
  return IsField(field) ? DateFieldOf(*fields, static_cast<DateField>(field)) : 0;
}

void Host::setDateField(const ObjectRef& date, int32_t field, int32_t value) {
  DateFields* fields = date ? FieldsOfDate(*state_, date.get()) : nullptr;
  if (fields == nullptr) throw HostError("not a date");
  if (IsField(field)) SetDateField(*fields, static_cast<DateField>(field), value);
}

}  // namespace rbhost
