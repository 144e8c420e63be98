// The host's Date class: a moment whose fields carry into the next field when out of range,
// on the Gregorian calendar before year 1 too; New Date starts on the day setToday chose.
#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <string>

#include "rbhost/host.h"

namespace {

using rbhost::Host;
using rbhost::HostError;
using rbhost::ObjectRef;

enum Field : int32_t { kYear = 0, kMonth = 1, kDay = 2, kHour = 3, kMinute = 4, kSecond = 5 };

class HostDates : public ::testing::Test {
 protected:
  void TearDown() override {
    EXPECT_EQ(host_.liveObjects(), 0u) << "objects left alive";
    EXPECT_TRUE(host_.faults().empty());
  }

  ObjectRef dateSetTo(int32_t year, int32_t month, int32_t day, int32_t field, int32_t value) {
    ObjectRef date = host_.newDate(year, month, day);
    host_.setDateField(date, field, value);
    return date;
  }

  ObjectRef newDateOnToday(int32_t year, int32_t month, int32_t day) {
    host_.setToday(year, month, day);
    return host_.newObject("Date");
  }

  Host host_{5.9};
};

TEST_F(HostDates, FieldsOutOfRangeCarry) {
  struct Case {
    const char* what;
    std::function<ObjectRef()> date;
    int32_t year, month, day;
  };
  const Case cases[] = {
      {"a leap day", [&] { return host_.newDate(2004, 2, 29); }, 2004, 2, 29},
      {"29 February of a year that is no leap year", [&] { return host_.newDate(2003, 2, 29); }, 2003, 3, 1},
      {"29 February 1900, a century", [&] { return host_.newDate(1900, 2, 29); }, 1900, 3, 1},
      {"29 February 2000, a fourth century", [&] { return host_.newDate(2000, 2, 29); }, 2000, 2, 29},
      {"day 0", [&] { return host_.newDate(2004, 3, 0); }, 2004, 2, 29},
      {"month 13", [&] { return host_.newDate(2003, 13, 5); }, 2004, 1, 5},
      {"month 0", [&] { return host_.newDate(2004, 0, 10); }, 2003, 12, 10},
      {"a negative year", [&] { return host_.newDate(-45, 3, 15); }, -45, 3, 15},
      {"a negative leap year", [&] { return host_.newDate(-4, 2, 29); }, -4, 2, 29},
      {"29 February of a negative year that is no leap year", [&] { return host_.newDate(-1, 2, 29); }, -1, 3, 1},
      {"year 0, a leap year", [&] { return host_.newDate(0, 2, 29); }, 0, 2, 29},
      {"day 0 set", [&] { return dateSetTo(2004, 3, 15, kDay, 0); }, 2004, 2, 29},
      {"month 13 set", [&] { return dateSetTo(2004, 5, 10, kMonth, 13); }, 2005, 1, 10},
      {"February set on the 31st", [&] { return dateSetTo(2004, 1, 31, kMonth, 2); }, 2004, 3, 2},
      {"a year that is no leap year set on a leap day", [&] { return dateSetTo(2004, 2, 29, kYear, 2003); }, 2003, 3,
       1},
      {"a negative year set", [&] { return dateSetTo(2004, 6, 1, kYear, -100); }, -100, 6, 1},
      {"day 0 before 1 January of year 1", [&] { return dateSetTo(1, 1, 1, kDay, 0); }, 0, 12, 31},
      {"field 6, which is no field, set", [&] { return dateSetTo(2004, 6, 1, 6, 99); }, 2004, 6, 1},
      {"field -1 set", [&] { return dateSetTo(2004, 6, 1, -1, 99); }, 2004, 6, 1},
      {"today on a day its month lacks", [&] { return newDateOnToday(2023, 2, 29); }, 2023, 3, 1},
      {"today in month 13 on day 0", [&] { return newDateOnToday(2024, 13, 0); }, 2024, 12, 31},
      {"today in a negative year", [&] { return newDateOnToday(-7, 7, 7); }, -7, 7, 7},
  };
  for (const Case& c : cases) {
    ObjectRef date = c.date();
    ASSERT_TRUE(date) << c.what;
    EXPECT_EQ(host_.dateField(date, kYear), c.year) << c.what;
    EXPECT_EQ(host_.dateField(date, kMonth), c.month) << c.what;
    EXPECT_EQ(host_.dateField(date, kDay), c.day) << c.what;
  }
}

// newDate starts at midnight; hours and seconds out of range carry as the date's other fields do.
TEST_F(HostDates, TheTimeOfDay) {
  ObjectRef midnight = host_.newDate(2004, 2, 29);
  for (int32_t field : {kHour, kMinute, kSecond}) EXPECT_EQ(host_.dateField(midnight, field), 0) << field;
  host_.setDateField(midnight, kHour, 25);
  EXPECT_EQ(host_.dateField(midnight, kDay), 1) << "hour 25 is the next day";
  EXPECT_EQ(host_.dateField(midnight, kHour), 1);
  host_.setDateField(midnight, kSecond, -1);
  EXPECT_EQ(host_.dateField(midnight, kHour), 0);
  EXPECT_EQ(host_.dateField(midnight, kMinute), 59);
  EXPECT_EQ(host_.dateField(midnight, kSecond), 59);
}

TEST_F(HostDates, ANumberThatIsNoFieldReadsZero) {
  ObjectRef date = host_.newDate(2004, 2, 29);
  for (int32_t field : {-1, 6, 1000}) EXPECT_EQ(host_.dateField(date, field), 0) << field;
}

std::tm LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

bool IsOn(Host& host, const ObjectRef& date, const std::tm& day) {
  return host.dateField(date, kYear) == day.tm_year + 1900 && host.dateField(date, kMonth) == day.tm_mon + 1 &&
         host.dateField(date, kDay) == day.tm_mday;
}

TEST_F(HostDates, ZerosBringBackToday) {
  host_.setToday(1999, 1, 2);
  host_.setToday(0, 0, 0);
  const std::tm before = LocalNow();
  ObjectRef date = host_.newObject("Date");
  const std::tm after = LocalNow();
  EXPECT_TRUE(IsOn(host_, date, before) || IsOn(host_, date, after));
}

TEST_F(HostDates, WhatIsNoDateHasNoFields) {
  const ObjectRef block = host_.memoryBlock(8);
  const ObjectRef none;
  for (const ObjectRef* object : {&block, &none}) {
    EXPECT_THROW(host_.dateField(*object, kYear), HostError);
    EXPECT_THROW(host_.setDateField(*object, kYear, 2004), HostError);
  }
}

}  // namespace
