/*
 * Reads a date format into parts, prints a SYSTEMTIME through them, and moves single fields of a
 * date. A format passes through parseFormat first; formatDate then walks the parts in order, while
 * stepField takes just the field of one of them. No state is kept between calls. Month numbers
 * index tables without a check, so a date from outside must pass isPickerDate before it is
 * formatted or stepped.
 */
#include "comctl32/date_format.h"

#include <cstdio>

namespace win32::comctl32 {

namespace {

constexpr WORD kFirstYear = 1601;
constexpr WORD kLastYear = 9999;

const char* const kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
const char* const kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Months count from 1 and the table from 0. February has 29 days in 2000 and 2024 but 28 in
  // 1900, as a century year must divide by 400.
  return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// The format letter of each field, and the field that a run of `letters` of it makes.
Field fieldOf(char letter, int letters) {
  // Case matters: 'M' is the month and 'm' the minute. Spaces, punctuation and unlisted letters
  // fall through to Literal.
  switch (letter) {
    case 'd': return letters <= 2 ? Field::Day : Field::DayName;
    case 'M': return letters <= 2 ? Field::Month : Field::MonthName;
    case 'y': return Field::Year;
    case 'h': return Field::Hour12;
    case 'H': return Field::Hour24;
    case 'm': return Field::Minute;
    case 's': return Field::Second;
    case 't': return Field::AmPm;
    default: return Field::Literal;
  }
}

std::string number(int value, int digits) {
  char text[16];
  // The digits are a minimum width, filled with zeros and never cutting the value: 7 with 2 digits
  // gives "07", 2024 with 1 digit gives "2024".
  std::snprintf(text, sizeof text, "%0*d", digits, value);
  return text;
}

// A name in full, or its first three letters for a three-letter field.
std::string name(const char* full, int letters) { return letters == 3 ? std::string(full, 3) : full; }

std::string formatPart(const FormatPart& part, const SYSTEMTIME& date) {
  const int digits = part.letters >= 2 ? 2 : 1;
  switch (part.field) {
    case Field::Literal: return part.text;
    case Field::Day: return number(date.wDay, digits);
    // The weekday is worked out from the date itself, so a wrong wDayOfWeek in the caller's record
    // neither shows nor indexes past the table.
    case Field::DayName: return name(kDayNames[withDayOfWeek(date).wDayOfWeek], part.letters);
    case Field::Month: return number(date.wMonth, digits);
    case Field::MonthName: return name(kMonthNames[date.wMonth - 1], part.letters);
    case Field::Year:
      // For 2024, "y" gives "4", "yy" gives "24", and three or more letters give "2024".
      if (part.letters == 1) return number(date.wYear % 10, 1);
      if (part.letters == 2) return number(date.wYear % 100, 2);
      return number(date.wYear, 1);
    // Hours 0 and 12 both show as 12, and 13 shows as 1.
    case Field::Hour12: return number(date.wHour % 12 == 0 ? 12 : date.wHour % 12, digits);
    case Field::Hour24: return number(date.wHour, digits);
    case Field::Minute: return number(date.wMinute, digits);
    case Field::Second: return number(date.wSecond, digits);
    case Field::AmPm: return std::string(date.wHour < 12 ? "AM" : "PM").substr(0, part.letters >= 2 ? 2 : 1);
  }
  return std::string();
}

// `value` moved by `delta` within first .. first + count - 1, wrapping.
int wrap(int value, int delta, int first, int count) {
  // The remainder keeps the sign of the dividend, hence the correction below. Day 1 moved by -1 in
  // a month of 31 gives -1, then 30, then day 31.
  const int moved = (value - first + delta) % count;
  return first + (moved < 0 ? moved + count : moved);
}

}  // namespace

std::vector<FormatPart> parseFormat(const std::string& format) {
  std::vector<FormatPart> parts;
  // Joins neighbouring literals, so that the runs "," and " " become one part ", ".
  auto addLiteral = [&](const std::string& text) {
    if (!parts.empty() && parts.back().field == Field::Literal) {
      parts.back().text += text;
    } else {
      parts.push_back({Field::Literal, 0, text});
    }
  };
  for (size_t i = 0; i < format.size();) {
    const char letter = format[i];
    if (letter == '\'') {
      // Quoted text, in which '' stands for one quote.
      std::string text;
      // A quote followed by another adds one quote and skips its twin; a lone quote ends the text.
      // 'o''clock' in quotes gives o'clock, and an unclosed quote takes the rest of the format.
      for (++i; i < format.size(); ++i) {
        if (format[i] == '\'' && (i + 1 >= format.size() || format[i + 1] != '\'')) break;
        if (format[i] == '\'') ++i;
        text += format[i];
      }
      // Steps over the closing quote. After an unclosed one this goes one past the size, which
      // still ends the outer loop.
      ++i;
      addLiteral(text);
      continue;
    }
    // A field is a run of one repeated letter, so "ddMM" splits into Day(2) and Month(2) without a
    // separator.
    size_t end = i;
    while (end < format.size() && format[end] == letter) ++end;
    const int letters = static_cast<int>(end - i);
    const Field field = fieldOf(letter, letters);
    if (field == Field::Literal) {
      addLiteral(format.substr(i, end - i));
    } else {
      parts.push_back({field, letters, std::string()});
    }
    i = end;
  }
  return parts;
}

std::string formatDate(const std::vector<FormatPart>& parts, const SYSTEMTIME& date) {
  std::string text;
  for (const FormatPart& part : parts) text += formatPart(part, date);
  return text;
}

bool isPickerDate(const SYSTEMTIME& date) {
  // The month is tested before daysInMonth uses it as an index, so the order of these tests
  // matters. The weekday is not tested.
  return date.wYear >= kFirstYear && date.wYear <= kLastYear && date.wMonth >= 1 && date.wMonth <= 12 &&
         date.wDay >= 1 && date.wDay <= daysInMonth(date.wYear, date.wMonth) && date.wHour < 24 &&
         date.wMinute < 60 && date.wSecond < 60 && date.wMilliseconds < 1000;
}

SYSTEMTIME withDayOfWeek(SYSTEMTIME date) {
  // Days since 1 January 1601, a Monday.
  const int year = date.wYear - 1;
  // Counts whole years before this one, with a leap day for each fourth year except centuries not
  // divisible by 400. The constants 400, 16 and 4 take off the leap days up to 1600.
  long days = 365L * (year - 1600) + (year / 4 - 400) - (year / 100 - 16) + (year / 400 - 4);
  for (int month = 1; month < date.wMonth; ++month) days += daysInMonth(date.wYear, month);
  days += date.wDay - 1;
  // Sunday is 0, so day 0, a Monday, must give 1. For 1 January 2000, days is 145731 and the
  // result 6, Saturday.
  date.wDayOfWeek = static_cast<WORD>((days + 1) % 7);
  return date;
}

SYSTEMTIME stepField(const SYSTEMTIME& date, Field field, int delta) {
  SYSTEMTIME moved = date;
  switch (field) {
    case Field::Literal: break;
    case Field::Day:
    case Field::DayName:
      moved.wDay = static_cast<WORD>(wrap(date.wDay, delta, 1, daysInMonth(date.wYear, date.wMonth)));
      break;
    case Field::Month:
    case Field::MonthName: moved.wMonth = static_cast<WORD>(wrap(date.wMonth, delta, 1, 12)); break;
    case Field::Year: {
      const int year = date.wYear + delta;
      // Computed as int and clamped before narrowing to WORD; unlike the other fields, the year
      // does not wrap.
      moved.wYear = static_cast<WORD>(year < kFirstYear ? kFirstYear : year > kLastYear ? kLastYear : year);
      break;
    }
    case Field::Hour12:
    // The 12-hour field also steps through all 24 hours, so 11 AM moved up becomes 12 PM.
    case Field::Hour24: moved.wHour = static_cast<WORD>(wrap(date.wHour, delta, 0, 24)); break;
    // The direction has no effect: 9 becomes 21 and 21 becomes 9, for up and down alike.
    case Field::AmPm: moved.wHour = static_cast<WORD>((date.wHour + 12) % 24); break;
    case Field::Minute: moved.wMinute = static_cast<WORD>(wrap(date.wMinute, delta, 0, 60)); break;
    case Field::Second: moved.wSecond = static_cast<WORD>(wrap(date.wSecond, delta, 0, 60)); break;
  }
  // A new month or year can be too short for the day: 31 January 2024 moved up a month becomes 29
  // February. Moving back then gives 29 January, as the old day is not kept.
  const int lastDay = daysInMonth(moved.wYear, moved.wMonth);
  if (moved.wDay > lastDay) moved.wDay = static_cast<WORD>(lastDay);
  return withDayOfWeek(moved);
}

}  // namespace win32::comctl32
