#include "date_control_fixture.h"

namespace {

TEST_F(DateControlTest, ANewControlShowsTodayOnceItsPickerExists) {
  ObjectRef control = NewControl();
  EXPECT_EQ(Integer(control, "Year"), 0);
  EXPECT_EQ(Integer(control, "Day"), 0);
  Place(control);
  const SYSTEMTIME today = Today();
  EXPECT_EQ(Integer(control, "Year"), today.wYear);
  EXPECT_EQ(Integer(control, "Month"), today.wMonth);
  EXPECT_EQ(Integer(control, "Day"), today.wDay);
}

}  // namespace
