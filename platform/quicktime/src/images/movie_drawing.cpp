#include "images/movie_drawing.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "images/movie_boxes.h"
#include "images/ports.h"
#include "images/track_frames.h"
#include "library.h"
#include "memory.h"
#include "images/pictures.h"

namespace qtimpl {

namespace {

// The most pixels a picture of a movie, or a track's frame drawn partly outside what it
// is drawn into, may have: 8192 × 8192.
constexpr int64_t kMostPixels = int64_t(1) << 26;
constexpr uint8_t kWhite = 0xFF;

// Pixels to draw into, and the coordinates of the first of them.
struct Canvas {
  PixelTarget pixels;
  int left;
  int top;
};

TimeValue TimeShown(const MovieRecord& movie) { return movie.currentTime; }

// The samples the movie shows at `time`, back to front: the higher layers first. At the
// movie's end it still shows its last frame.
std::vector<ShownSample> ShownAt(const MovieRecord& movie, TimeValue time) {
  const int64_t duration = movie.duration();
  if (time == duration && duration > 0) --time;
  std::vector<ShownSample> shown;
  if (time < 0 || time >= duration) return shown;
  for (const auto& track : movie.tracks) {
    if (!ShowsPictures(*track)) continue;
    const TimeValue mediaTime = TrackTimeToMediaTime(time, track->reference);
    if (mediaTime < 0) continue;
    const auto sample = track->media->samples.sampleAtDisplayTime(mediaTime);
    if (!sample) continue;
    shown.push_back({track.get(), *sample, RectOf(TrackBox(*track, movie.matrix))});
  }
  std::stable_sort(shown.begin(), shown.end(),
                   [](const ShownSample& a, const ShownSample& b) { return a.track->layer > b.track->layer; });
  return shown;
}

// The frame scaled into its rectangle, what of it falls outside the canvas cut off.
void DrawSample(const ShownSample& shown, const Canvas& canvas) {
  const int x = shown.rect.left - canvas.left;
  const int y = shown.rect.top - canvas.top;
  const int width = shown.rect.right - shown.rect.left;
  const int height = shown.rect.bottom - shown.rect.top;
  const int left = std::max(0, x);
  const int top = std::max(0, y);
  const int right = std::min(canvas.pixels.width, x + width);
  const int bottom = std::min(canvas.pixels.height, y + height);
  if (width <= 0 || height <= 0 || right <= left || bottom <= top) return;
  const DecodedFrame& frame = FrameOfSample(const_cast<TrackRecord&>(*shown.track), shown.sample);
  const int bytes = BytesPerPixel(canvas.pixels.layout);
  if (left == x && top == y && right == x + width && bottom == y + height) {
    uint8_t* at = canvas.pixels.base + static_cast<size_t>(y) * canvas.pixels.rowBytes + static_cast<size_t>(x) * bytes;
    frame.drawInto({canvas.pixels.layout, width, height, at, canvas.pixels.rowBytes});
    return;
  }
  Check(int64_t{width} * height <= kMostPixels, memFullErr);
  const long rowBytes = static_cast<long>(width) * bytes;
  std::vector<uint8_t> whole(static_cast<size_t>(rowBytes) * height);
  frame.drawInto({canvas.pixels.layout, width, height, whole.data(), rowBytes});
  for (int row = top; row < bottom; ++row) {
    uint8_t* into = canvas.pixels.base + static_cast<size_t>(row) * canvas.pixels.rowBytes;
    const uint8_t* from = whole.data() + static_cast<size_t>(row - y) * rowBytes;
    std::memcpy(into + static_cast<size_t>(left) * bytes, from + static_cast<size_t>(left - x) * bytes,
                static_cast<size_t>(right - left) * bytes);
  }
}

void Draw(const std::vector<ShownSample>& shown, const Canvas& canvas) {
  for (const ShownSample& sample : shown) DrawSample(sample, canvas);
}

// Into the movie's graphics world; nothing for the screen's port, whose pixels are not here.
void DrawIntoWorld(MovieRecord& movie) {
  MovieDrawing& drawing = *movie.drawing;
  GraphicsWorldView world;
  if (!GraphicsWorldOfPort(drawing.port, world)) return;
  std::vector<ShownSample> shown = ShownAt(movie, TimeShown(movie));
  drawing.drawn = false;
  Draw(shown, {world.pixels, world.bounds.left, world.bounds.top});
  drawing.drawn = true;
  drawing.drawnPort = drawing.port;
  drawing.drawnSamples = std::move(shown);
}

// Whether the samples cover all of the box, so that nothing of it stays as it was.
bool Cover(const std::vector<ShownSample>& shown, const Rect& box) {
  return std::any_of(shown.begin(), shown.end(), [&](const ShownSample& sample) {
    return sample.rect.left <= box.left && sample.rect.top <= box.top && sample.rect.right >= box.right &&
           sample.rect.bottom >= box.bottom;
  });
}

// The picture of the movie's box at a time, white where no track shows.
PicHandle PictureAt(MovieRecord& movie, TimeValue time) {
  Check(time >= 0 && time <= movie.duration(), invalidTime);
  const Rect box = RectOf(MovieBox(movie));
  const int width = box.right - box.left;
  const int height = box.bottom - box.top;
  Check(width > 0 && height > 0, noVideoTrackInMovieErr);
  Check(int64_t{width} * height <= kMostPixels, memFullErr);
  const std::vector<ShownSample> shown = ShownAt(movie, time);
  OwnedHandle picture(reinterpret_cast<Handle>(NewPictureOfSize(width, height, box)));
  const PictureView view = ViewOfPicture(reinterpret_cast<PicHandle>(picture.get()));
  if (!Cover(shown, box)) std::memset(view.pixels, kWhite, size_t{4} * width * height);
  Draw(shown, {{PixelLayout::BGRA32, width, height, view.pixels, width * 4L}, box.left, box.top});
  return reinterpret_cast<PicHandle>(picture.release());
}

}  // namespace

bool ShownSample::operator==(const ShownSample& other) const {
  return track == other.track && sample == other.sample && std::memcmp(&rect, &other.rect, sizeof rect) == 0;
}

std::shared_ptr<MovieDrawing> NewMovieDrawing() {
  auto drawing = std::make_shared<MovieDrawing>();
  drawing->port = CurrentPort();
  drawing->device = CurrentDevice();
  return drawing;
}

void DrawIfChanged(MovieRecord& movie) {
  MovieDrawing& drawing = *movie.drawing;
  GraphicsWorldView world;
  if (!GraphicsWorldOfPort(drawing.port, world)) return;
  try {
    const bool same = drawing.drawn && drawing.drawnPort == drawing.port;
    if (same && drawing.drawnSamples == ShownAt(movie, TimeShown(movie))) return;
    DrawIntoWorld(movie);
  } catch (const Failure&) {
    drawing.drawn = false;
  }
}

void ForgetMoviePort(CGrafPtr port) {
  for (Movie each : AllMovies()) {
    MovieDrawing& drawing = *MovieOf(each).drawing;
    if (drawing.port != port) continue;
    drawing.port = ScreenPort();
    drawing.device = MainDevice();
    drawing.drawn = false;
  }
}

void GetMovieGWorld(Movie movie, CGrafPtr* port, GDHandle* device) {
  const MovieDrawing& drawing = *MovieOf(movie).drawing;
  if (port != nullptr) *port = drawing.port;
  if (device != nullptr) *device = drawing.device;
}

// No port is the current port; a graphics world brings its own device.
void SetMovieGWorld(Movie movie, CGrafPtr port, GDHandle device) {
  MovieDrawing& drawing = *MovieOf(movie).drawing;
  if (port == nullptr) {
    port = CurrentPort();
    device = CurrentDevice();
  }
  Check(IsKnownPort(port), paramErr);
  drawing.port = port;
  drawing.device = DeviceForPort(port, device);
  drawing.drawn = false;
}

// A playing movie draws the frame of its time by the clock.
OSErr UpdateMovie(Movie movie) {
  MovieRecord& record = MovieOf(movie);
  TimeAt(record, TicksNow());
  DrawIntoWorld(record);
  return noErr;
}

void GetMovieBox(Movie movie, Rect* box) {
  const MovieRecord& record = MovieOf(movie);
  Check(box != nullptr, paramErr);
  *box = RectOf(MovieBox(record));
}

// A box that moves the movie changes its matrix, which the movie keeps: the movie has
// changed.
void SetMovieBox(Movie movie, const Rect* box) {
  MovieRecord& record = MovieOf(movie);
  Check(box != nullptr, paramErr);
  const Matrix before = record.matrix;
  MoveMovieBox(record, *box);
  if (record.matrix != before) record.changed = true;
}

void GetMovieNaturalBoundsRect(Movie movie, Rect* bounds) {
  const MovieRecord& record = MovieOf(movie);
  Check(bounds != nullptr, paramErr);
  *bounds = RectOf(MovieBox(record, true));
}

PicHandle GetMoviePict(Movie movie, TimeValue time) { return PictureAt(MovieOf(movie), time); }

PicHandle GetMoviePosterPict(Movie movie) {
  MovieRecord& record = MovieOf(movie);
  return PictureAt(record, record.posterTime);
}

}  // namespace qtimpl
