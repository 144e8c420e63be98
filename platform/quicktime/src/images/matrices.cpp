// Matrices: QuickTime's 3 × 3 transformations of points, a row (x, y, 1) times the matrix,
// with 16.16 entries but for the third column's, which are 2.30. The mapping of one
// quadrilateral onto another is worked out in doubles and rounded to those forms.
#include <array>
#include <cmath>

#include "library.h"

namespace qtimpl {

namespace {

using Square = std::array<std::array<double, 3>, 3>;

constexpr double kOne16 = 65536.0;
constexpr double kOne30 = 1073741824.0;

double Entry(const MatrixRecord& m, int row, int column) {
  return m.matrix[row][column] / (column == 2 ? kOne30 : kOne16);
}

// Rounded to the entry's form; a value the form cannot hold fails.
Fixed FixedEntry(double value, int column) {
  const double scaled = std::nearbyint(value * (column == 2 ? kOne30 : kOne16));
  Check(std::isfinite(scaled) && std::fabs(scaled) <= 2147483647.0, paramErr);
  return static_cast<Fixed>(scaled);
}

Square Times(const Square& a, const Square& b) {
  Square product{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) product[i][j] += a[i][k] * b[k][j];
  return product;
}

// The matrix (in rows) that takes the unit square's corners (0, 0), (1, 0), (1, 1), (0, 1)
// to the quadrilateral's four points.
Square FromUnitSquare(const Fixed* quad) {
  double x[4], y[4];
  for (int i = 0; i < 4; ++i) {
    x[i] = quad[2 * i] / kOne16;
    y[i] = quad[2 * i + 1] / kOne16;
  }
  const double sx = x[0] - x[1] + x[2] - x[3];
  const double sy = y[0] - y[1] + y[2] - y[3];
  double g = 0.0, h = 0.0;
  if (sx != 0.0 || sy != 0.0) {
    const double dx1 = x[1] - x[2], dx2 = x[3] - x[2];
    const double dy1 = y[1] - y[2], dy2 = y[3] - y[2];
    const double det = dx1 * dy2 - dx2 * dy1;
    Check(det != 0.0, paramErr);
    g = (sx * dy2 - dx2 * sy) / det;
    h = (dx1 * sy - sx * dy1) / det;
  }
  return {{{x[1] - x[0] + g * x[1], y[1] - y[0] + g * y[1], g},
           {x[3] - x[0] + h * x[3], y[3] - y[0] + h * y[3], h},
           {x[0], y[0], 1.0}}};
}

Square Inverse(const Square& m) {
  const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                     m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                     m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  Check(std::fabs(det) > 1e-12, paramErr);
  Square inverse{};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      const int r0 = (j + 1) % 3, r1 = (j + 2) % 3, c0 = (i + 1) % 3, c1 = (i + 2) % 3;
      inverse[i][j] = (m[r0][c0] * m[r1][c1] - m[r0][c1] * m[r1][c0]) / det;
    }
  }
  return inverse;
}

}  // namespace

// `source` and `dest` are four points each, x then y, in 16.16.
OSErr QuadToQuadMatrix(const Fixed* source, const Fixed* dest, MatrixRecord* map) {
  Check(source != nullptr && dest != nullptr && map != nullptr, paramErr);
  const Square mapping = Times(Inverse(FromUnitSquare(source)), FromUnitSquare(dest));
  const double w = mapping[2][2];
  Check(w != 0.0, paramErr);
  MatrixRecord result;
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      result.matrix[row][column] = FixedEntry(mapping[row][column] / w, column);
    }
  }
  *map = result;
  return noErr;
}

void SetIdentityMatrix(MatrixRecord* matrix) {
  Check(matrix != nullptr, paramErr);
  *matrix = MatrixRecord{{{0x10000, 0, 0}, {0, 0x10000, 0}, {0, 0, 0x40000000}}};
}

// The matrix followed by a move of every point by (deltaH, deltaV).
void TranslateMatrix(MatrixRecord* matrix, Fixed deltaH, Fixed deltaV) {
  Check(matrix != nullptr, paramErr);
  MatrixRecord moved = *matrix;
  for (int row = 0; row < 3; ++row) {
    const double w = Entry(*matrix, row, 2);
    moved.matrix[row][0] = FixedEntry(Entry(*matrix, row, 0) + w * (deltaH / kOne16), 0);
    moved.matrix[row][1] = FixedEntry(Entry(*matrix, row, 1) + w * (deltaV / kOne16), 1);
  }
  *matrix = moved;
}

}  // namespace qtimpl
