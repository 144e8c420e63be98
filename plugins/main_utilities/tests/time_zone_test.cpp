// TimeZoneKZV over zones given in TZ at chosen moments: the offset in effect in seconds,
// and as hours and minutes that keep its sign.
#include <win32_test_control.h>
#include <win32_test_machine.h>

#include <string>

#include "main_utilities_test.h"

namespace kzvmain {
namespace {

class TimeZoneTest : public MainUtilitiesTest {
 protected:
  // A new TimeZoneKZV for `zone` in the month given of 2026.
  ObjectRef ZoneIn(const char* zone, int month) {
    zone_.set(zone);
    tm date{};
    date.tm_year = 2026 - 1900;
    date.tm_mon = month - 1;
    date.tm_mday = 15;
    win32test::setTimeZoneMoment(timegm(&date));
    return host().newObject("TimeZoneKZV");
  }

  int32_t Field(const ObjectRef& zone, const char* name) { return host().get(Value(zone), name).integer(); }

 private:
  ZoneOfTest zone_;
};

TEST_F(TimeZoneTest, TheOffsetInEffect) {
  const struct {
    const char* zone;
    int month;
    int32_t total, hours, minutes;
  } cases[] = {
      {"XST-1", 7, 3600, 1, 0},  // one hour east, no daylight time
      {"XST-1:30", 7, 5400, 1, 30},  // a bias of -90
      {"XST3:30", 7, -12600, -3, -30},  // a bias of 210
      {"UTC0", 1, 0, 0, 0},
      {"CET-1CEST,M3.5.0,M10.5.0/3", 1, 3600, 1, 0},
      {"CET-1CEST,M3.5.0,M10.5.0/3", 7, 7200, 2, 0},
      {"NST3:30NDT,M3.2.0,M11.1.0", 7, -9000, -2, -30},
      {"XST-5:45", 3, 20700, 5, 45},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " in month " + std::to_string(c.month));
    const ObjectRef zone = ZoneIn(c.zone, c.month);
    EXPECT_EQ(Field(zone, "GmtDeltaTotalseconds"), c.total);
    EXPECT_EQ(Field(zone, "GmtDeltaHours"), c.hours);
    EXPECT_EQ(Field(zone, "GmtDeltaMinutes"), c.minutes);
    EXPECT_EQ(Field(zone, "GmtDeltaSeconds"), 0);
    EXPECT_EQ(host().get(Value(zone), "Latitude").number(), 0.0);
    EXPECT_EQ(host().get(Value(zone), "Longitude").number(), 0.0);
  }
}

TEST_F(TimeZoneTest, AZoneTheSystemCannotTellIsUtc) {
  win32test::failCall("GetTimeZoneInformation", 1);
  const ObjectRef zone = ZoneIn("XST-1", 7);
  for (const char* field : {"GmtDeltaTotalseconds", "GmtDeltaHours", "GmtDeltaMinutes", "GmtDeltaSeconds"}) {
    EXPECT_EQ(Field(zone, field), 0) << field;
  }
  EXPECT_EQ(win32test::callsOf("GetTimeZoneInformation"), 1u);
}

}  // namespace
}  // namespace kzvmain
