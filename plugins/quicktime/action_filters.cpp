// QTStatusFilterKZV and MoviePlayerActionFilterKZV: objects that install themselves as the
// action filter of a player's movie controller and raise their Action event for the
// actions they take (status messages only, or every action). One filter procedure per
// class; the controller hands the filter object back to it as its reference value.
#include "action_filters.h"

#include <qt/helpers.h>

#include "saved_port.h"

namespace {

constexpr uint32_t kUnknownEncoding = 0xFFFF;

REALobject FilterObject(long refCon) { return reinterpret_cast<REALobject>(refCon); }

template <typename Handler>
Handler* HandlerOf(REALobject filter, const REALclassDefinition& definition) {
  return reinterpret_cast<Handler*>(GetEventInstance(filter, definition.events[0].hostWord));
}

using StatusHandler = RBBoolean(REALobject, REALstring, int32_t);
using ActionHandler = RBBoolean(REALobject, int32_t, REALmemoryBlock);

Boolean StatusFilter(MovieController, short action, void* params, long refCon) {
  if (action != mcActionShowStatusString) return false;
  SavedPort saved;
  const REALobject filter = FilterObject(refCon);
  StatusHandler* handler = filter != nullptr ? HandlerOf<StatusHandler>(filter, gStatusFilterClass) : nullptr;
  if (handler == nullptr || params == nullptr) return false;
  const auto* record = static_cast<const QTStatusStringRecord*>(params);
  REALstring message = StringFromCString(record->statusString != nullptr ? record->statusString : "", kUnknownEncoding);
  const RBBoolean handled = handler(filter, message, static_cast<int32_t>(record->stringTypeFlags));
  REALUnlockString(message);
  return handled;
}

Boolean ActionFilter(MovieController, short action, void* params, long refCon) {
  const REALobject filter = FilterObject(refCon);
  if (filter == nullptr) return false;
  ActionHandler* handler = HandlerOf<ActionHandler>(filter, gActionFilterClass);
  if (handler == nullptr) return false;
  SavedPort saved;
  REALmemoryBlock parameter = params != nullptr ? PtrToMemoryBlock(params) : nullptr;
  const RBBoolean handled = handler(filter, action, parameter);
  REALUnlockObject(parameter);
  return handled;
}

FilterFields& FieldsOf(REALobject filter, const REALclassDefinition& definition) {
  return *ClassData<FilterFields>(filter, definition);
}

void Detach(FilterFields& fields) {
  const REALobject player = fields.player;
  if (player == nullptr) return;
  if (const auto controller = static_cast<MovieController>(getMoviePlayerController(player))) {
    MCSetActionFilterWithRefCon(controller, nullptr, 0);
  }
  fields.player = nullptr;
  REALUnlockObject(player);
}

int32_t Attach(REALobject filter, const REALclassDefinition& definition, MCActionFilterWithRefConUPP procedure,
               REALobject player) {
  FilterFields& fields = FieldsOf(filter, definition);
  Detach(fields);
  const auto controller = player != nullptr ? static_cast<MovieController>(getMoviePlayerController(player)) : nullptr;
  if (controller == nullptr) return -1;
  const ComponentResult result =
      MCSetActionFilterWithRefCon(controller, procedure, static_cast<long>(reinterpret_cast<intptr_t>(filter)));
  if (result == noErr) {
    fields.player = player;
    REALLockObject(player);
  }
  return static_cast<int32_t>(result);
}

}  // namespace

int32_t StatusFilterAttach(REALobject filter, REALobject player) {
  return Attach(filter, gStatusFilterClass, StatusFilter, player);
}

void StatusFilterClose(REALobject filter) { Detach(FieldsOf(filter, gStatusFilterClass)); }

int32_t ActionFilterAttach(REALobject filter, REALobject player) {
  return Attach(filter, gActionFilterClass, ActionFilter, player);
}

void ActionFilterClose(REALobject filter) { Detach(FieldsOf(filter, gActionFilterClass)); }
