// The date picker's formats: a format string is read into fields (day, month, year, ...)
// and literal text, the way the picker shows a date and steps one field of it.
#pragma once

#include <string>
#include <vector>

#include <windows.h>

namespace win32::comctl32 {

enum class Field { Literal, Day, DayName, Month, MonthName, Year, Hour12, Hour24, Minute, Second, AmPm };

struct FormatPart {
  Field field;
  int letters;       // how many letters the format gave it: "dd" is 2
  std::string text;  // a literal's text
};

// "dd.MM.yyyy" as Day(2), ".", Month(2), ".", Year(4); 'quoted' text is literal.
std::vector<FormatPart> parseFormat(const std::string& format);
std::string formatDate(const std::vector<FormatPart>& parts, const SYSTEMTIME& date);

// Whether the picker takes the date: a day of the Gregorian calendar from 1601 to 9999
// with a time of day.
bool isPickerDate(const SYSTEMTIME& date);
// The date with its day of the week filled in.
SYSTEMTIME withDayOfWeek(SYSTEMTIME date);
// The date with one field moved by `delta`, wrapping within the field's range (a day
// within its month); the year stops at 1601 and 9999.
SYSTEMTIME stepField(const SYSTEMTIME& date, Field field, int delta);

}  // namespace win32::comctl32
