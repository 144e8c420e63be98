// Program handlers for plug-in events. A plug-in calls a handler it got from
// "GetEventInstance" with the event's calling shape (the object, then the declared
// parameters); the address it gets is the host's entry point for the event's id
// (native_calls.h), which finds the handler set for that object and event.
#include <allocation_faults.h>

#include "calls.h"
#include "entry.h"

namespace rbhost {

RawValue RunEventHandler(uint32_t eventId, REALobject object, va_list arguments) noexcept {
  RawValue answer{};
  HostState* host = gState;
  if (host == nullptr) return answer;
  const auto found = host->handlers.find({object, eventId});
  if (found == host->handlers.end()) return answer;
  // The handler may replace or remove itself while it runs: the host then keeps it retired.
  HandlerClosure& closure = *found->second;
  const Declaration& decl = closure.declaration;
  kzv::faults::SuspendFaults programCode;
  try {
    std::vector<Value> args;
    for (const Parameter& param : decl.params) {
      RawValue raw{};
      if (param.type.kind == TypeKind::Double) {
        raw.number = va_arg(arguments, double);
      } else {
        raw.word = va_arg(arguments, uint32_t);
      }
      args.push_back(FromRaw(raw, param.type, HandleOwnership::Retain));
    }
    Value value = closure.handler(args);
    if (decl.result.kind != TypeKind::Nothing && !value.isNil()) {
      answer = ToRaw(*host, value, decl.result);
      // A handle result passes its reference to the plug-in.
      if (decl.result.kind == TypeKind::String) const_cast<StringRef&>(value.stringRef()).release();
      if (decl.result.kind == TypeKind::Object) const_cast<ObjectRef&>(value.object()).release();
    }
  } catch (const std::exception& e) {
    // Nothing may unwind through the plug-in that raised the event.
    try {
      host->fault("event " + decl.name + ": " + e.what());
    } catch (const std::bad_alloc&) {
    }
    answer = RawValue{};
  }
  if (decl.result.kind == TypeKind::Boolean) answer.word = answer.integer != 0 ? 1 : 0;
  return answer;
}

namespace {
void* GetEventInstance(HostState& host, REALobject object, uint32_t eventId) {
  auto it = host.handlers.find({object, eventId});
  return it != host.handlers.end() ? it->second->entryPoint : nullptr;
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
  void* entryPoint = HandlerEntryPoint(info->id, RegisterOf(info->declaration.result));
  if (entryPoint == nullptr) {
    throw HostError("cannot make a handler for " + info->declaration.text + ": the host has entry points for " +
                    std::to_string(kHandlerEntryPoints) + " events");
  }
  auto key = std::make_pair(object.get(), info->id);
  // A handler may replace or remove itself while it runs: the old one is kept until the
  // host ends.
  if (auto old = host.handlers.find(key); old != host.handlers.end()) {
    host.retiredHandlers.push_back(std::move(old->second));
    host.handlers.erase(old);
  }
  if (!handler) return;
  host.handlers[key] = std::make_unique<HandlerClosure>(info->declaration, std::move(handler), entryPoint);
}

}  // namespace rbhost
