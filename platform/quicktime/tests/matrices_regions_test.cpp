// Matrices (one quadrilateral mapped onto another, identity, translation) and QuickDraw's
// regions: from a 1-bit map, filled into a graphics world with a pattern.
#include <cmath>
#include <cstring>
#include <vector>

#include "quicktime_test.h"

namespace {

using MatricesRegionsTest = QuickTimeTest;

// The point (x, y) through the matrix: a row (x, y, 1) times it, divided by w.
std::pair<double, double> Through(const MatrixRecord& m, double x, double y) {
  const auto at = [&](int row, int column) { return m.matrix[row][column] / (column == 2 ? 1073741824.0 : 65536.0); };
  const double w = x * at(0, 2) + y * at(1, 2) + at(2, 2);
  return {(x * at(0, 0) + y * at(1, 0) + at(2, 0)) / w, (x * at(0, 1) + y * at(1, 1) + at(2, 1)) / w};
}

TEST_F(MatricesRegionsTest, QuadrilateralsMapOntoEachOther) {
  const auto fixed = [](double v) { return static_cast<Fixed>(std::lround(v * 65536)); };
  struct Case {
    const char* what;
    double source[8];
    double dest[8];
  };
  const Case cases[] = {
      {"a scale and a move", {0, 0, 160, 0, 160, 120, 0, 120}, {10, 20, 330, 20, 330, 260, 10, 260}},
      {"a mirror", {0, 0, 100, 0, 100, 50, 0, 50}, {100, 0, 0, 0, 0, 50, 100, 50}},
      {"a perspective", {0, 0, 100, 0, 100, 100, 0, 100}, {10, 10, 90, 0, 100, 100, 0, 90}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fixed source[8], dest[8];
    for (int i = 0; i < 8; ++i) {
      source[i] = fixed(c.source[i]);
      dest[i] = fixed(c.dest[i]);
    }
    MatrixRecord matrix{};
    ASSERT_EQ(QuadToQuadMatrix(source, dest, &matrix), noErr);
    for (int corner = 0; corner < 4; ++corner) {
      const auto [x, y] = Through(matrix, c.source[2 * corner], c.source[2 * corner + 1]);
      EXPECT_NEAR(x, c.dest[2 * corner], 0.01) << corner;
      EXPECT_NEAR(y, c.dest[2 * corner + 1], 0.01) << corner;
    }
  }
  // Three points on one line are no quadrilateral.
  const Fixed flat[8] = {0, 0, fixed(1), 0, fixed(2), 0, fixed(3), 0};
  const Fixed square[8] = {0, 0, fixed(1), 0, fixed(1), fixed(1), 0, fixed(1)};
  MatrixRecord matrix{};
  EXPECT_EQ(QuadToQuadMatrix(flat, square, &matrix), paramErr);
  EXPECT_EQ(QuadToQuadMatrix(square, square, nullptr), paramErr);
}

TEST_F(MatricesRegionsTest, IdentityAndTranslation) {
  MatrixRecord matrix{};
  SetIdentityMatrix(&matrix);
  EXPECT_EQ(matrix.matrix[0][0], 0x10000);
  EXPECT_EQ(matrix.matrix[2][2], 0x40000000);
  TranslateMatrix(&matrix, 5 << 16, -(3 << 16));
  const auto [x, y] = Through(matrix, 1, 1);
  EXPECT_DOUBLE_EQ(x, 6);
  EXPECT_DOUBLE_EQ(y, -2);
  EXPECT_EQ(GetMoviesError(), noErr);
}

// A region of a 1-bit map's black pixels, in the map's coordinates, filled into a graphics
// world in the foreground colour.
TEST_F(MatricesRegionsTest, RegionsFromBitMapsFilled) {
  // 20 × 3 pixels at (-2, 5): black at columns 3 to 12 of row 1.
  std::vector<uint8_t> bits(4 * 3, 0);
  bits[4 + 0] = 0x1F;  // columns 3 to 7
  bits[4 + 1] = 0xF8;  // columns 8 to 12
  const BitMap map{reinterpret_cast<Ptr>(bits.data()), 4, Rect{5, -2, 8, 18}};
  RgnHandle region = NewRgn();
  ASSERT_NE(region, nullptr);
  EXPECT_EQ((*region)->rgnBBox.right - (*region)->rgnBBox.left, 0) << "empty at first";
  ASSERT_EQ(BitMapToRegion(region, &map), noErr);
  const Rect box = (*region)->rgnBBox;
  EXPECT_EQ(box.top, 6);
  EXPECT_EQ(box.left, 1);
  EXPECT_EQ(box.bottom, 7);
  EXPECT_EQ(box.right, 11);

  const Rect bounds{0, 0, 10, 16};
  GWorldPtr world = nullptr;
  ASSERT_EQ(NewGWorld(&world, 24, &bounds, nullptr, nullptr, 0), noErr);
  CGrafPtr port = nullptr;
  GDHandle device = nullptr;
  GetGWorld(&port, &device);
  SetGWorld(world, nullptr);
  const Pattern solid = {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};
  const RGBColor red = {0xFFFF, 0, 0};
  RGBForeColor(&red);
  MacFillRgn(region, &solid);
  PixMapHandle pixels = GetGWorldPixMap(world);
  const auto* base = reinterpret_cast<const uint8_t*>(GetPixBaseAddr(pixels));
  const long rowBytes = GetPixRowBytes(pixels);
  const auto pixel = [&](int x, int y) {
    const uint8_t* p = base + y * rowBytes + 3 * x;
    return p[0] << 16 | p[1] << 8 | p[2];
  };
  EXPECT_EQ(pixel(1, 6), 0xFF0000);
  EXPECT_EQ(pixel(10, 6), 0xFF0000);
  EXPECT_EQ(pixel(11, 6), 0) << "outside the region: as it was";
  EXPECT_EQ(pixel(1, 5), 0);
  EXPECT_EQ(pixel(0, 6), 0);
  // A pattern's 0 bits are white.
  const Pattern stripes = {{0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA}};
  const Rect row{9, 0, 12, 4};  // past the world's bottom: only row 9 is drawn
  MacFillRect(&row, &stripes);
  EXPECT_EQ(pixel(0, 9), 0xFF0000);
  EXPECT_EQ(pixel(1, 9), 0xFFFFFF);
  EXPECT_EQ(pixel(4, 9), 0);
  SetGWorld(port, device);
  DisposeGWorld(world);

  // A pixel map of more bits a pixel is too deep; a map without black pixels empties it.
  ASSERT_EQ(NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0), noErr);
  EXPECT_EQ(BitMapToRegion(region, reinterpret_cast<const BitMap*>(*GetGWorldPixMap(world))), pixmapTooDeepErr);
  DisposeGWorld(world);
  std::fill(bits.begin(), bits.end(), 0);
  ASSERT_EQ(BitMapToRegion(region, &map), noErr);
  EXPECT_EQ((*region)->rgnBBox.bottom - (*region)->rgnBBox.top, 0);
  DisposeRgn(region);
}

}  // namespace
