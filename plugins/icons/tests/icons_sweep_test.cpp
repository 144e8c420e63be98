// The shell icon methods with each host entry call and host allocation failed in turn: at
// every point a picture is either nil or shows the icon, and nothing is left alive.
#include <win32_test_graphics.h>

#include "icon_fixture.h"

namespace icons_test {
namespace {

using rbhost::Host;
using rbhost::ObjectRef;
using rbhost::Value;

TEST_F(IconTest, SweepOverHostEntriesAndAllocations) {
  const std::string folderPath = folder(), iconPath = iconFile();
  Sweep("shell icons", [&](Host& host, const rbhost::testing::SweepPoint&) {
    const Value f(host.folderItem(folderPath));
    for (const char* method : {"IconKZV", "IconMaskKZV"}) {
      Value picture = host.call(f, method, {Value(int32_t{32})});
      if (!picture.isNil()) {
        EXPECT_EQ(host.picturePixel(picture.object(), 0, 0), std::string(method) == "IconKZV" ? kLargeFolder : kBlack);
      }
    }
    ObjectRef canvas = host.newPicture(40, 40, 32);
    ObjectRef graphics = host.pictureGraphics(canvas);
    if (!graphics) return;
    host.call(f, "DrawWideIconKZV", {Value(graphics), Value(0), Value(0), Value(int32_t{16})});
    host.call(Value(host.folderItem(iconPath)), "DrawWideIconKZV",
              {Value(graphics), Value(0), Value(8), Value(int32_t{16}), Value(int32_t{0})});
    const uint32_t corner = host.picturePixel(canvas, 0, 0), stored = host.picturePixel(canvas, 0, 20);
    EXPECT_TRUE(corner == kSmallFolder || corner == kWhite);
    EXPECT_TRUE(stored == kStoredIcon || stored == kWhite);
  });
}

}  // namespace
}  // namespace icons_test
