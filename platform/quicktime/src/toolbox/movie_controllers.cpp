// Movie controllers: the standard controller, attached to one movie. It does what its
// actions ask (play, step, select, the play flags, status strings), edits the movie when
// editing is enabled (paste, clear, and undo of the last of them), and keeps its bounds: the
// movie's rectangle with the control bar below it while attached, the bar alone once
// detached. Every action goes to the action filter first; when the filter answers true the
// controller takes the action as done.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "seam_parts.h"

#include "components/components.h"
#include "library.h"
#include "toolbox/media_types.h"
#include "toolbox/model.h"
#include "toolbox/movie_controllers.h"

namespace qtimpl {

namespace {

constexpr OSType kMovieControllerType = FOUR_CHAR_CODE("play");
constexpr short kControlBarHeight = 16;

// What undoing the controller's last edit brings back: the tracks the movie had and their
// edits, its selection and its changed mark.
struct EditState {
  std::vector<std::pair<Track, std::vector<Edit>>> tracks;
  int32_t selectionTime = 0;
  int32_t selectionDuration = 0;
  bool changed = false;
};

class MovieControllerObject : public ComponentObject {
 public:
  MovieControllerObject() : ComponentObject(kMovieControllerType) {}

  Movie movie = nullptr;
  Rect movieBox{};
  bool attached = true;
  bool editing = false;
  bool keysEnabled = true;
  bool playSelection = false;
  bool playEveryFrame = false;
  MCActionFilterWithRefConUPP filter = nullptr;
  long refCon = 0;
  std::optional<EditState> undo;
  std::string status;  // the last status string it showed
};

MovieControllerObject& ControllerOf(MovieController mc) {
  return InstanceAs<MovieControllerObject>(mc, kMovieControllerType);
}

MovieRecord& MovieOfController(const MovieControllerObject& controller) {
  Check(controller.movie != nullptr, paramErr);
  return MovieOf(controller.movie);
}

bool IsVisual(const TrackRecord& track) {
  return track.enabled && track.media && HasCharacteristic(track.media->type, kVisualCharacteristic);
}

// A time record's value in the movie's time scale (the movie's own when the record has none).
TimeValue InMovieTime(const MovieRecord& movie, const TimeRecord* record) {
  Check(record != nullptr, paramErr);
  // The high word's bits shifted as unsigned: a negative value's are no number to shift.
  const uint64_t bits = uint64_t{static_cast<uint32_t>(record->value.hi)} << 32 | record->value.lo;
  const int64_t value = static_cast<int64_t>(bits);
  const int64_t time = record->scale > 0 ? Rescale(value, record->scale, movie.timeScale) : value;
  Check(time >= 0 && time <= 0x7FFFFFFF, invalidTime);
  return static_cast<TimeValue>(time);
}

// Steps over as many frames of the movie's visual tracks, backward for a negative count;
// the movie stops first. A movie with nothing to show does not move.
void Step(Movie movie, long steps) {
  MovieRecord& record = MovieOf(movie);
  StopMovie(movie);
  std::vector<OSType> types;
  for (const auto& track : record.tracks) {
    if (IsVisual(*track)) types.push_back(track->media->type);
  }
  if (types.empty()) return;
  const Fixed rate = steps < 0 ? -0x10000 : 0x10000;
  TimeValue time = GetMovieTime(movie, nullptr);
  const int64_t count = steps < 0 ? -int64_t{steps} : steps;
  for (int64_t i = 0; i < count; ++i) {
    TimeValue next = -1;
    GetMovieNextInterestingTime(movie, nextTimeStep, static_cast<short>(types.size()), types.data(), time, rate, &next,
                                nullptr);
    if (next < 0) break;
    time = next;
  }
  SetMovieTimeValue(movie, time);
}

void ReadFlag(void* params, bool value) {
  Check(params != nullptr, paramErr);
  *static_cast<Boolean*>(params) = value ? 1 : 0;
}

bool FlagOf(void* params) { return static_cast<uint8_t>(reinterpret_cast<uintptr_t>(params)) != 0; }

// The action as the controller does it, once no filter has taken it.
ComponentResult Perform(MovieControllerObject& controller, short action, void* params) {
  switch (action) {
    case mcActionPlay:
      SetMovieRate(controller.movie, static_cast<Fixed>(reinterpret_cast<intptr_t>(params)));
      return noErr;
    case mcActionStep:
      Step(controller.movie, static_cast<long>(reinterpret_cast<intptr_t>(params)));
      return noErr;
    case mcActionSetSelectionBegin: {
      MovieRecord& movie = MovieOfController(controller);
      SetMovieSelection(controller.movie, InMovieTime(movie, static_cast<TimeRecord*>(params)),
                        movie.selectionDuration);
      return noErr;
    }
    case mcActionSetSelectionDuration: {
      MovieRecord& movie = MovieOfController(controller);
      SetMovieSelection(controller.movie, movie.selectionTime, InMovieTime(movie, static_cast<TimeRecord*>(params)));
      return noErr;
    }
    case mcActionSetKeysEnabled:
      controller.keysEnabled = FlagOf(params);
      return noErr;
    case mcActionGetKeysEnabled:
      ReadFlag(params, controller.keysEnabled);
      return noErr;
    case mcActionSetPlaySelection: {
      // The movie plays its selection alone, or the whole of itself again.
      const MovieRecord& movie = MovieOfController(controller);
      const bool on = FlagOf(params) && movie.selectionDuration > 0;
      SetMovieActiveSegment(controller.movie, on ? movie.selectionTime : -1, on ? movie.selectionDuration : -1);
      controller.playSelection = FlagOf(params);
      return noErr;
    }
    case mcActionGetPlaySelection:
      ReadFlag(params, controller.playSelection);
      return noErr;
    case mcActionSetPlayEveryFrame:
      SetMoviePlayHints(controller.movie, FlagOf(params) ? long{hintsPlayingEveryFrame} : 0L, hintsPlayingEveryFrame);
      controller.playEveryFrame = FlagOf(params);
      return noErr;
    case mcActionGetPlayEveryFrame:
      ReadFlag(params, controller.playEveryFrame);
      return noErr;
    case mcActionGetPlayRate:
      Check(params != nullptr, paramErr);
      *static_cast<Fixed*>(params) = GetMovieRate(controller.movie);
      return noErr;
    case mcActionShowStatusString: {
      const auto* record = static_cast<const QTStatusStringRecord*>(params);
      Check(record != nullptr, paramErr);
      controller.status = record->statusString != nullptr ? record->statusString : "";
      return noErr;
    }
    default:
      return paramErr;
  }
}

EditState SaveEditState(const MovieRecord& movie) {
  EditState state;
  for (const auto& track : movie.tracks) state.tracks.emplace_back(track->reference, track->edits);
  state.selectionTime = movie.selectionTime;
  state.selectionDuration = movie.selectionDuration;
  state.changed = movie.changed;
  return state;
}

// Tracks added since the state was saved leave the movie; the others get their edits back.
void UseEditState(MovieRecord& movie, EditState& state) {
  auto& tracks = movie.tracks;
  for (size_t i = tracks.size(); i-- > 0;) {
    const auto saved = std::find_if(state.tracks.begin(), state.tracks.end(),
                                    [&](const auto& entry) { return entry.first == tracks[i]->reference; });
    if (saved == state.tracks.end()) {
      UnregisterTrack(*tracks[i]);
      tracks.erase(tracks.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      tracks[i]->edits.swap(saved->second);
    }
  }
  movie.selectionTime = state.selectionTime;
  movie.selectionDuration = state.selectionDuration;
  movie.changed = state.changed;
}

// An edit of the controller's movie, which its undo can take back.
template <typename Change>
ComponentResult EditMovie(MovieController mc, const Change& change) {
  MovieControllerObject& controller = ControllerOf(mc);
  if (!controller.editing) return editingNotAllowed;
  MovieRecord& movie = MovieOfController(controller);
  EditState before = SaveEditState(movie);
  change(controller.movie);
  controller.undo = std::move(before);
  return noErr;
}

}  // namespace

std::unique_ptr<ComponentObject> OpenMovieController(const ComponentEntry&) {
  return std::make_unique<MovieControllerObject>();
}

MovieController NewMovieController(Movie theMovie, const Rect* movieRect, long) {
  MovieOf(theMovie);
  Check(movieRect != nullptr, paramErr);
  const MovieController mc = OpenInstance(FindComponent(kMovieControllerType, 0));
  MovieControllerObject& controller = ControllerOf(mc);
  controller.movie = theMovie;
  controller.movieBox = *movieRect;
  return mc;
}

void DisposeMovieController(MovieController mc) {
  ControllerOf(mc);
  CloseComponent(mc);
}

Movie MCGetIndMovie(MovieController mc, short index) {
  const MovieControllerObject& controller = ControllerOf(mc);
  return index == 0 ? controller.movie : nullptr;
}

// The filter may do anything, the controller's end included: the controller is found again
// once it has answered.
ComponentResult MCDoAction(MovieController mc, short action, void* params) {
  const MovieControllerObject& asked = ControllerOf(mc);
  if (asked.filter != nullptr && asked.filter(mc, action, params, asked.refCon) != 0) return noErr;
  return Perform(ControllerOf(mc), action, params);
}

ComponentResult MCSetActionFilterWithRefCon(MovieController mc, MCActionFilterWithRefConUPP filter, long refCon) {
  MovieControllerObject& controller = ControllerOf(mc);
  controller.filter = filter;
  controller.refCon = refCon;
  return noErr;
}

ComponentResult MCSetControllerAttached(MovieController mc, Boolean attach) {
  ControllerOf(mc).attached = attach != 0;
  return noErr;
}

// 1 while attached to its movie, 0 once detached.
ComponentResult MCIsControllerAttached(MovieController mc) { return ControllerOf(mc).attached ? 1 : 0; }

ComponentResult MCGetControllerBoundsRect(MovieController mc, Rect* bounds) {
  const MovieControllerObject& controller = ControllerOf(mc);
  Check(bounds != nullptr, paramErr);
  const Rect& box = controller.movieBox;
  const short barTop = box.bottom;
  *bounds = {controller.attached ? box.top : barTop, box.left, static_cast<short>(barTop + kControlBarHeight),
             box.right};
  return noErr;
}

// Only its own movie can have changed for the controller.
ComponentResult MCMovieChanged(MovieController mc, Movie changed) {
  const MovieControllerObject& controller = ControllerOf(mc);
  return changed != nullptr && changed == controller.movie ? noErr : paramErr;
}

ComponentResult MCEnableEditing(MovieController mc, Boolean enabled) {
  ControllerOf(mc).editing = enabled != 0;
  return noErr;
}

ComponentResult MCIsEditingEnabled(MovieController mc) { return ControllerOf(mc).editing ? 1 : 0; }

// With no movie to paste, the scrap would be pasted; there is none.
ComponentResult MCPaste(MovieController mc, Movie source) {
  if (source == nullptr) return ControllerOf(mc).editing ? noScrapErr : editingNotAllowed;
  MovieOf(source);
  return EditMovie(mc, [source](Movie movie) { PasteMovieSelection(movie, source); });
}

ComponentResult MCClear(MovieController mc) { return EditMovie(mc, ClearMovieSelection); }

// Takes back the last paste or clear; once taken back, or with none made, nothing changes.
ComponentResult MCUndo(MovieController mc) {
  MovieControllerObject& controller = ControllerOf(mc);
  if (!controller.editing) return editingNotAllowed;
  if (!controller.undo) return noErr;
  UseEditState(MovieOfController(controller), *controller.undo);
  controller.undo.reset();
  return noErr;
}

}  // namespace qtimpl

namespace qtseam {

std::string controllerStatus(MovieController mc) {
  try {
    return qtimpl::ControllerOf(mc).status;
  } catch (const qtimpl::Failure&) {
    return std::string();
  }
}

}  // namespace qtseam
