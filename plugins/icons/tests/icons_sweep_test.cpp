// The shell icon methods with each failure point met in turn (host entry calls, host
// allocations, SHGetFileInfoA, DrawIconEx, ExtractIconA): a picture is nil only when a
// point was met, and one that comes back shows the whole icon; a drawing is the whole
// icon, or nothing once a point was met; and nothing is left alive.
#include "icon_fixture.h"

namespace icons_test {
namespace {

using rbhost::Host;
using rbhost::ObjectRef;
using rbhost::Value;
using rbhost::testing::SweepAnswer;
using rbhost::testing::SweepPoint;

// The pixels of a drawing: the whole icon, or once a failure point was met also nothing.
void ExpectWholeOrNothing(const SweepPoint& point, SweepAnswer& answer, const std::vector<uint32_t>& seen,
                          const std::vector<uint32_t>& whole, const std::string& what) {
  if (answer.part(what, seen == whole)) return;
  EXPECT_TRUE(point.hit()) << what << ": not drawn, though no failure point was met";
  EXPECT_EQ(seen, std::vector<uint32_t>(whole.size(), kWhite)) << what << ": drawn in part";
}

TEST_F(IconTest, SweepOverEveryFailurePoint) {
  const std::string folderPath = folder(), outlinePath = outlineFile(), iconPath = iconFile(), missingPath = missing();
  const struct {
    const char* method;
    std::string path;
    uint32_t left, right;  // row 16 of the 32 x 32 picture, left and right half
  } renders[] = {
      {"IconKZV", folderPath, kLargeFolder, kWhite},
      {"IconMaskKZV", folderPath, kBlack, kWhite},
      {"IconImageKZV", outlinePath, kOutline, kOutline},
      {"IconKZV", outlinePath, kWhite ^ kOutline, kWhite ^ kOutline},
  };
  Sweep("shell icons", [&](Host& host, const SweepPoint& point) {
    SweepAnswer answer;
    for (const auto& r : renders) {
      const std::string what = std::string(r.method) + " of " + r.path;
      Value picture = host.call(Value(host.folderItem(r.path)), r.method, {Value(int32_t{32})});
      if (!answer.part(what, !picture.isNil())) {
        EXPECT_TRUE(point.hit()) << what << ": nil, though no failure point was met";
        continue;
      }
      const std::vector<uint32_t> row = Row(host, picture.object(), 16, {0, 15, 16, 31});
      EXPECT_EQ(row, (std::vector<uint32_t>{r.left, r.left, r.right, r.right})) << what;
      answer.part(what + ": row 16", row == std::vector<uint32_t>{r.left, r.left, r.right, r.right});
    }
    EXPECT_TRUE(host.call(Value(host.folderItem(missingPath)), "IconKZV").isNil());

    ObjectRef canvas = host.newPicture(64, 64, 32);
    ObjectRef graphics = canvas ? host.pictureGraphics(canvas) : ObjectRef{};
    if (!answer.part("the canvas", static_cast<bool>(graphics))) {
      EXPECT_TRUE(point.hit()) << "no canvas, though no failure point was met";
      return answer;
    }
    host.call(Value(host.folderItem(folderPath)), "DrawWideIconKZV",
              {Value(graphics), Value(0), Value(0), Value(int32_t{16})});
    ExpectWholeOrNothing(point, answer, Row(host, canvas, 4, {0, 7, 8, 15}),
                         {kSmallFolder, kSmallFolder, kWhite, kWhite}, "the folder's small icon");
    host.call(Value(host.folderItem(iconPath)), "DrawWideIconKZV",
              {Value(graphics), Value(0), Value(24), Value(int32_t{16}), Value(int32_t{0})});
    ExpectWholeOrNothing(point, answer, Row(host, canvas, 30, {0, 15, 16, 31}),
                         {kStoredIcon, kStoredIcon, kStoredIconOverWhite, kStoredIconOverWhite}, "the stored icon");
    return answer;
  });
}

}  // namespace
}  // namespace icons_test
