// Drawing a movie: updating it now, into a QuickTime graphics world for a while (the draw
// forms) or from then on (the show forms), and the movie box.
#include "movie_values.h"
#include "qt_movie_functions.h"

namespace {

// Keep the graphics world the movie drew into before, or leave it drawing into the new one.
enum class World { Restored, Kept };

// The box from `left`, `top`, `width` and `height`, each edge kept to 16 bits.
Rect BoxOf(int32_t left, int32_t top, int32_t width, int32_t height) {
  Rect box;
  box.top = static_cast<short>(top);
  box.left = static_cast<short>(left);
  box.bottom = static_cast<short>(top + height);
  box.right = static_cast<short>(left + width);
  return box;
}

// -1 without a graphics world, -2 without a movie, else UpdateMovie's result. The current
// port is the same afterwards.
int32_t DrawInto(REALmovie object, int32_t world, const Rect* box, World keep) {
  if (world == 0) return -1;
  int32_t result = -2;
  GrafPtr port = nullptr;
  GetPort(&port);
  if (const Movie movie = QuickTimeMovieOf(object)) {
    Rect savedBox{};
    if (box != nullptr) {
      GetMovieBox(movie, &savedBox);
      SetMovieBox(movie, box);
    }
    CGrafPtr savedWorld = nullptr;
    GDHandle savedDevice = nullptr;
    if (keep == World::Restored) GetMovieGWorld(movie, &savedWorld, &savedDevice);
    SetMovieGWorld(movie, reinterpret_cast<CGrafPtr>(static_cast<intptr_t>(world)), nullptr);
    result = UpdateMovie(movie);
    MoviesTask(movie, 0);
    if (box != nullptr) SetMovieBox(movie, &savedBox);
    if (keep == World::Restored) SetMovieGWorld(movie, savedWorld, savedDevice);
  }
  MacSetPort(port);
  return result;
}

// The box's right and bottom edges; assigning moves them from the left and top edges.
template <short Rect::*Edge>
int32_t BoxEdge(REALmovie object) {
  const Movie movie = QuickTimeMovieOf(object);
  if (movie == nullptr) return 0;
  Rect box{};
  GetMovieBox(movie, &box);
  return box.*Edge;
}

template <short Rect::*Edge, short Rect::*Origin>
void SetBoxEdge(REALmovie object, int32_t length) {
  const Movie movie = QuickTimeMovieOf(object);
  if (movie == nullptr) return;
  Rect box{};
  GetMovieBox(movie, &box);
  box.*Edge = static_cast<short>(box.*Origin + length);
  SetMovieBox(movie, &box);
}

}  // namespace

int32_t Update(REALmovie movie) { return MovieValue<UpdateMovie, -1>(movie); }

int32_t DrawIntoWorld(REALmovie movie, int32_t world) { return DrawInto(movie, world, nullptr, World::Restored); }

int32_t DrawIntoWorldRect(REALmovie movie, int32_t world, int32_t left, int32_t top, int32_t width, int32_t height) {
  const Rect box = BoxOf(left, top, width, height);
  return DrawInto(movie, world, &box, World::Restored);
}

int32_t ShowInWorld(REALmovie movie, int32_t world) { return DrawInto(movie, world, nullptr, World::Kept); }

int32_t ShowInWorldRect(REALmovie movie, int32_t world, int32_t left, int32_t top, int32_t width, int32_t height) {
  const Rect box = BoxOf(left, top, width, height);
  return DrawInto(movie, world, &box, World::Kept);
}

int32_t BoxWidth(REALmovie movie) { return BoxEdge<&Rect::right>(movie); }
void SetBoxWidth(REALmovie movie, int32_t width) { SetBoxEdge<&Rect::right, &Rect::left>(movie, width); }
int32_t BoxHeight(REALmovie movie) { return BoxEdge<&Rect::bottom>(movie); }
void SetBoxHeight(REALmovie movie, int32_t height) { SetBoxEdge<&Rect::bottom, &Rect::top>(movie, height); }
