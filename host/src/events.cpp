// Program handlers for plug-in events: each is a libffi closure with the event's calling
// shape (the object, then the declared parameters), so a plug-in calls it like any
// handler it got from "GetEventInstance".
#include <allocation_faults.h>

#include "calls.h"
#include "entry.h"

namespace rbhost {

namespace {

// The object arrives as rawArgs[0], so declared parameter i is read from rawArgs[i + 1]. A nil
// value from the handler, or an exception turned into a host fault, leaves the answer zeroed, and
// the plug-in sees nil, 0 or false.
void RunHandler(ffi_cif*, void* result, void** rawArgs, void* data) {
  auto& closure = *static_cast<HandlerClosure*>(data);
  const Declaration& decl = closure.declaration;
  RawValue answer{};
  kzv::faults::SuspendFaults programCode;
  try {
    std::vector<Value> args;
    for (size_t i = 0; i < decl.params.size(); ++i) {
      RawValue raw{};
      // A double is 8 bytes and every other kind is copied as 4; raw starts zeroed, so no stray
      // bytes sit beside a short value.
      std::memcpy(&raw, rawArgs[i + 1], decl.params[i].type.kind == TypeKind::Double ? 8 : 4);
      args.push_back(FromRaw(raw, decl.params[i].type, HandleOwnership::Retain));
    }
    Value value = closure.handler(args);
    if (decl.result.kind != TypeKind::Nothing && !value.isNil()) {
      answer = ToRaw(closure.host, value, decl.result);
      // A handle result passes its reference to the plug-in.
      if (decl.result.kind == TypeKind::String) const_cast<StringRef&>(value.stringRef()).release();
      if (decl.result.kind == TypeKind::Object) const_cast<ObjectRef&>(value.object()).release();
    }
  } catch (const std::exception& e) {
    closure.host.fault("event " + decl.name + ": " + e.what());
    answer = RawValue{};
  }
  // libffi wants an integer result narrower than ffi_arg widened to a whole one, while a double is
  // stored as itself. An event without a result leaves the slot untouched.
  if (decl.result.kind == TypeKind::Double) {
    *static_cast<double*>(result) = answer.number;
  } else if (decl.result.kind == TypeKind::Boolean) {
    *static_cast<ffi_arg*>(result) = answer.integer != 0 ? 1 : 0;
  } else if (decl.result.kind != TypeKind::Nothing) {
    *static_cast<ffi_arg*>(result) = answer.word;
  }
}

}  // namespace

namespace {
// A pointer handed out earlier goes on running the old handler after a replacement, since
// setEventHandler retires closures instead of freeing them.
void* GetEventInstance(HostState& host, REALobject object, uint32_t eventId) {
  auto it = host.handlers.find({object, eventId});
  return it != host.handlers.end() ? it->second->code : nullptr;
}
}  // namespace

EntryTable EventEntries() {
  static const EntryAddress kEntries[] = {
      Entry<&GetEventInstance>("GetEventInstance"),
  };
  return Entries(kEntries);
}

void Host::setEventHandler(const ObjectRef& object, std::string_view event, EventHandler handler) {
  HostState& host = *state_;
  if (!object) throw HostError("nil object");
  const EventInfo* info = FindEvent(host.classOf(object.get()), event);
  if (info == nullptr) throw HostError("no event " + std::string(event) + " on " + host.classOf(object.get()).name);
  auto key = std::make_pair(object.get(), info->id);
  // A handler may replace or remove itself while it runs: the old closure is kept until
  // the host ends.
  if (auto old = host.handlers.find(key); old != host.handlers.end()) {
    // The old handler is retired before the new one is made, so a failure further down leaves the
    // event with no handler.
    host.retiredHandlers.push_back(std::move(old->second));
    host.handlers.erase(old);
  }
  if (!handler) return;
  // libffi keeps the addresses of the cif, the type array and the closure data, so they live in
  // one heap object, which the map later takes over without moving it.
  auto closure = std::make_unique<HandlerClosure>(host, info->declaration, std::move(handler));
  closure->types.push_back(&ffi_type_pointer);
  // The list must be complete before ffi_prep_cif stores a pointer to it, because a later
  // push_back could move the array.
  for (const Parameter& p : info->declaration.params) closure->types.push_back(FfiTypeOf(p.type, false));
  closure->closure = static_cast<ffi_closure*>(ffi_closure_alloc(sizeof(ffi_closure), &closure->code));
  if (closure->closure == nullptr ||
      ffi_prep_cif(&closure->cif, FFI_DEFAULT_ABI, static_cast<unsigned>(closure->types.size()),
                   FfiTypeOf(info->declaration.result, true), closure->types.data()) != FFI_OK ||
      ffi_prep_closure_loc(closure->closure, &closure->cif, RunHandler, closure.get(), closure->code) != FFI_OK) {
    throw HostError("cannot make a handler for " + info->declaration.text);
  }
  host.handlers[key] = std::move(closure);
}

}  // namespace rbhost
