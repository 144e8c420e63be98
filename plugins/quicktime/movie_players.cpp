// The Movieplayer methods: each reaches the player's movie controller ("getMoviePlayerController")
// and answers its failure value, without calling QuickTime, for a nil player or a player
// without controller.
#include <qt/helpers.h>

#include <string>

#include "quicktime_functions.h"

namespace {

constexpr int32_t kNoController = -1;

MovieController ControllerOf(REALobject player) {
  return player != nullptr ? static_cast<MovieController>(getMoviePlayerController(player)) : nullptr;
}

void* ParameterOf(intptr_t value) { return reinterpret_cast<void*>(value); }

// The selection's edges as the controller takes them: a time record in the movie's scale.
void SendSelectionAction(MovieController controller, Movie movie, short action, TimeValue value) {
  TimeRecord record{};
  record.value.lo = static_cast<uint32_t>(value);
  record.scale = GetMovieTimeScale(movie);
  MCDoAction(controller, action, &record);
}

// The controller's answer to a Boolean query: a byte preset to 0, false when the action fails.
RBBoolean QueryFlag(REALobject player, short action) {
  const MovieController controller = ControllerOf(player);
  if (controller == nullptr) return false;
  Boolean value = 0;
  return MCDoAction(controller, action, &value) == noErr && value != 0;
}

// The setters pass the value's low byte as the parameter itself.
void SetFlag(REALobject player, short action, RBBoolean value) {
  if (const MovieController controller = ControllerOf(player)) {
    MCDoAction(controller, action, ParameterOf(static_cast<uint8_t>(value)));
  }
}

}  // namespace

void PlayerStep(REALobject player, int32_t steps) {
  if (const MovieController controller = ControllerOf(player)) MCDoAction(controller, mcActionStep, ParameterOf(steps));
}

// Without the controller's movie nothing is selected (QuickTime answers paramErr, dropped).
void PlayerSelectAll(REALobject player) {
  const MovieController controller = ControllerOf(player);
  if (controller == nullptr) return;
  const Movie movie = MCGetIndMovie(controller, 0);
  if (movie == nullptr) return;
  TimeRecord begin{};
  begin.scale = GetMovieTimeScale(movie);
  if (MCDoAction(controller, mcActionSetSelectionBegin, &begin) != noErr) return;
  SendSelectionAction(controller, movie, mcActionSetSelectionDuration, GetMovieDuration(movie));
}

void PlayerSelectNone(REALobject player) {
  const MovieController controller = ControllerOf(player);
  if (controller == nullptr) return;
  const Movie movie = MCGetIndMovie(controller, 0);
  if (movie != nullptr) SendSelectionAction(controller, movie, mcActionSetSelectionDuration, 0);
}

// The control bar alone: an attached controller's bounds hold the movie too, so it is
// measured detached and attached again.
int32_t PlayerControlbarHeight(REALobject player) {
  const MovieController controller = ControllerOf(player);
  if (controller == nullptr) return 0;
  Rect bounds{};
  if (MCIsControllerAttached(controller) == 1) {
    MCSetControllerAttached(controller, 0);
    MCGetControllerBoundsRect(controller, &bounds);
    MCSetControllerAttached(controller, 1);
  } else {
    MCGetControllerBoundsRect(controller, &bounds);
  }
  return static_cast<int16_t>(bounds.bottom - bounds.top);
}

int32_t PlayerPaste(REALobject player, REALmovie source) {
  const MovieController controller = ControllerOf(player);
  const Movie movie = QuickTimeMovieOf(source);
  if (controller == nullptr || movie == nullptr) return kNoController;
  return MCPaste(controller, movie);
}

int32_t PlayerMovieChanged(REALobject player, REALmovie changed) {
  const MovieController controller = ControllerOf(player);
  if (controller == nullptr || changed == nullptr) return kNoController;
  return MCMovieChanged(controller, QuickTimeMovieOf(changed));
}

int32_t PlayerOwnMovieChanged(REALobject player) {
  const MovieController controller = ControllerOf(player);
  if (controller == nullptr) return kNoController;
  return MCMovieChanged(controller, MCGetIndMovie(controller, 0));
}

int32_t PlayerClear(REALobject player) {
  const MovieController controller = ControllerOf(player);
  return controller != nullptr ? MCClear(controller) : kNoController;
}

int32_t PlayerUndo(REALobject player) {
  const MovieController controller = ControllerOf(player);
  return controller != nullptr ? MCUndo(controller) : kNoController;
}

RBBoolean PlayerEditable(REALobject player) {
  const MovieController controller = ControllerOf(player);
  return controller != nullptr && MCIsEditingEnabled(controller) != 0;
}

void PlayerSetEditable(REALobject player, RBBoolean editable) {
  if (const MovieController controller = ControllerOf(player))
    MCEnableEditing(controller, static_cast<uint8_t>(editable));
}

int32_t PlayerVolume(REALobject player) {
  const MovieController controller = ControllerOf(player);
  const Movie movie = controller != nullptr ? MCGetIndMovie(controller, 0) : nullptr;
  return movie != nullptr ? GetMovieVolume(movie) : 0;
}

void PlayerSetVolume(REALobject player, int32_t volume) {
  const MovieController controller = ControllerOf(player);
  const Movie movie = controller != nullptr ? MCGetIndMovie(controller, 0) : nullptr;
  if (movie != nullptr) SetMovieVolume(movie, static_cast<short>(volume));
}

// A streaming status: flags 4 and the message's NUL-terminated characters (empty for nil).
int32_t PlayerShowStatusMessage(REALobject player, REALstring message) {
  const MovieController controller = ControllerOf(player);
  if (controller == nullptr) return kNoController;
  std::string text(StringChars(message), StringLength(message));
  QTStatusStringRecord record{kStatusStringIsStreamingStatus, &text[0]};
  return MCDoAction(controller, mcActionShowStatusString, &record);
}

RBBoolean PlayerPlaySelection(REALobject player) { return QueryFlag(player, mcActionGetPlaySelection); }
void PlayerSetPlaySelection(REALobject player, RBBoolean value) { SetFlag(player, mcActionSetPlaySelection, value); }
RBBoolean PlayerPlayEveryFrame(REALobject player) { return QueryFlag(player, mcActionGetPlayEveryFrame); }
void PlayerSetPlayEveryFrame(REALobject player, RBBoolean value) { SetFlag(player, mcActionSetPlayEveryFrame, value); }
RBBoolean PlayerKeysEnabled(REALobject player) { return QueryFlag(player, mcActionGetKeysEnabled); }
void PlayerSetKeysEnabled(REALobject player, RBBoolean value) { SetFlag(player, mcActionSetKeysEnabled, value); }
