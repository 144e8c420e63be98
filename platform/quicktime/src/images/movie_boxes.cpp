#include "images/movie_boxes.h"

#include <algorithm>
#include <cmath>

#include "toolbox/media_types.h"

namespace qtimpl {

namespace {

// A matrix's affine part: x' = a x + c y + tx, y' = b x + d y + ty, its entries 16.16.
struct Affine {
  double a, b, c, d, tx, ty;
};

Affine AffineOf(const Matrix& m) {
  constexpr double kOne = 65536.0;
  return {m[0] / kOne, m[1] / kOne, m[3] / kOne, m[4] / kOne, m[6] / kOne, m[7] / kOne};
}

// The box around the corners of `box` under the matrix.
Box Transformed(const Box& box, const Matrix& matrix) {
  const Affine m = AffineOf(matrix);
  Box out{INFINITY, INFINITY, -INFINITY, -INFINITY};
  for (const double x : {box.left, box.right}) {
    for (const double y : {box.top, box.bottom}) {
      const double tx = m.a * x + m.c * y + m.tx;
      const double ty = m.b * x + m.d * y + m.ty;
      out.left = std::min(out.left, tx);
      out.right = std::max(out.right, tx);
      out.top = std::min(out.top, ty);
      out.bottom = std::max(out.bottom, ty);
    }
  }
  return out;
}

int32_t Fixed16(double value) {
  const double scaled = std::round(value * 65536.0);
  return static_cast<int32_t>(std::clamp(scaled, -2147483647.0, 2147483647.0));
}

short Coordinate(double value) { return static_cast<short>(std::clamp(std::lround(value), -32768L, 32767L)); }

}  // namespace

bool ShowsPictures(const TrackRecord& track) {
  return track.enabled && track.media != nullptr && HasCharacteristic(track.media->type, kVisualCharacteristic) &&
         track.width > 0 && track.height > 0;
}

Box TrackBox(const TrackRecord& track, const Matrix& movieMatrix) {
  const Box own{0, 0, track.width / 65536.0, track.height / 65536.0};
  return Transformed(Transformed(own, track.matrix), movieMatrix);
}

Box MovieBox(const MovieRecord& movie, bool natural) {
  Box around;
  bool any = false;
  for (const auto& track : movie.tracks) {
    if (!ShowsPictures(*track)) continue;
    const Box box = TrackBox(*track, natural ? kIdentityMatrix : movie.matrix);
    if (!any) {
      around = box;
      any = true;
    } else {
      around = {std::min(around.left, box.left), std::min(around.top, box.top), std::max(around.right, box.right),
                std::max(around.bottom, box.bottom)};
    }
  }
  return around;
}

Rect RectOf(const Box& box) {
  return {Coordinate(box.top), Coordinate(box.left), Coordinate(box.bottom), Coordinate(box.right)};
}

// The movie matrix followed by the map from the box it gives to the new one; a movie with
// no box to scale is only moved.
void MoveMovieBox(MovieRecord& movie, const Rect& box) {
  const Box now = MovieBox(movie);
  const double width = now.right - now.left;
  const double height = now.bottom - now.top;
  const double sx = width > 0 ? (box.right - box.left) / width : 1.0;
  const double sy = height > 0 ? (box.bottom - box.top) / height : 1.0;
  const double dx = box.left - now.left * sx;
  const double dy = box.top - now.top * sy;
  const Affine m = AffineOf(movie.matrix);
  movie.matrix[0] = Fixed16(m.a * sx);
  movie.matrix[1] = Fixed16(m.b * sy);
  movie.matrix[3] = Fixed16(m.c * sx);
  movie.matrix[4] = Fixed16(m.d * sy);
  movie.matrix[6] = Fixed16(m.tx * sx + dx);
  movie.matrix[7] = Fixed16(m.ty * sy + dy);
}

}  // namespace qtimpl
