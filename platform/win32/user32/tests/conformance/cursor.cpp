// ShowCursor counts: each call moves the display count by one and answers the new count.
#include "display_case.h"

namespace {

TEST(Cursor, HidingAndShowingMoveTheDisplayCount) {
  const int hidden = ShowCursor(FALSE);
  EXPECT_EQ(ShowCursor(FALSE), hidden - 1);
  EXPECT_EQ(ShowCursor(TRUE), hidden);
  EXPECT_EQ(ShowCursor(TRUE), hidden + 1);
}

}  // namespace
