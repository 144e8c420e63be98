// The double-click time: 0 asks for the default of 500 milliseconds.
#include "../conformance.h"

namespace {

TEST(DoubleClickTime, ZeroSetsTheDefault) {
  const UINT saved = GetDoubleClickTime();
  EXPECT_GT(saved, 0u);
  EXPECT_TRUE(SetDoubleClickTime(0)) << "error " << GetLastError();
  EXPECT_EQ(GetDoubleClickTime(), 500u);
  EXPECT_TRUE(SetDoubleClickTime(saved));
}

}  // namespace
