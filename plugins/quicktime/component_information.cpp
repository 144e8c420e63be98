// The component walk: its position is the current component's reference alone (0 before
// the first and after the last), so a walk that ran out starts over with the first.
#include "component_information.h"

#include <qt/helpers.h>
#include <rb/four_char_codes.h>

#include <algorithm>

namespace {

constexpr uint32_t kNoEncoding = 0;

ComponentInformationFields& FieldsOf(REALobject object) {
  return *ClassData<ComponentInformationFields>(object, gComponentInformationClass);
}

void ReleaseStrings(ComponentInformationFields& fields) {
  for (REALstring* text : {&fields.name, &fields.info, &fields.type, &fields.subType, &fields.manufacturer}) {
    REALUnlockString(*text);
    *text = nullptr;
  }
}

// A handle holding a length-prefixed string; an empty handle is no string. The length byte
// counts no more characters than the handle holds.
REALstring PascalStringOf(Handle handle) {
  const Size size = GetHandleSize(handle);
  if (size < 1) return nullptr;
  const auto* bytes = reinterpret_cast<const unsigned char*>(*handle);
  const int32_t length = std::min<int32_t>(bytes[0], size - 1);
  return StringFromBytes(bytes + 1, length, kNoEncoding);
}

RBBoolean MoveTo(REALobject object, ComponentDescription& wanted) {
  ComponentInformationFields& fields = FieldsOf(object);
  ReleaseStrings(fields);
  if (QuickTimeReadyFlag() == 0) return false;
  const Component next = FindNextComponent(reinterpret_cast<Component>(static_cast<intptr_t>(fields.id)), &wanted);
  fields.id = static_cast<int32_t>(reinterpret_cast<intptr_t>(next));
  if (next == nullptr) return false;
  Handle name = NewHandle(0);
  Handle info = NewHandle(0);
  ComponentDescription description{};
  const bool found =
      name != nullptr && info != nullptr && GetComponentInfo(next, &description, name, info, nullptr) == noErr;
  if (found) {
    fields.name = PascalStringOf(name);
    fields.info = PascalStringOf(info);
    fields.type = StringFromOSType(description.componentType);
    fields.subType = StringFromOSType(description.componentSubType);
    fields.manufacturer = StringFromOSType(description.componentManufacturer);
  }
  DisposeHandle(name);
  DisposeHandle(info);
  return found;
}

int32_t Count(ComponentDescription& wanted) {
  return QuickTimeReadyFlag() != 0 ? static_cast<int32_t>(CountComponents(&wanted)) : 0;
}

ComponentDescription OfType(REALstring type) {
  ComponentDescription wanted{};
  wanted.componentType = OSTypeFromString(type);
  return wanted;
}

}  // namespace

// The sound system is asked for its status once, as QuickTime's own components would
// have it running; the answer is not used.
void ComponentInformationConstruct(REALobject) {
  if (QuickTimeReadyFlag() == 0) return;
  SMStatus status{};
  SndManagerStatus(sizeof status, &status);
}

void ComponentInformationClose(REALobject object) { ReleaseStrings(FieldsOf(object)); }

RBBoolean NextComponent(REALobject object) {
  ComponentDescription any{};
  return MoveTo(object, any);
}

RBBoolean NextComponentOfType(REALobject object, REALstring type) {
  ComponentDescription wanted = OfType(type);
  return MoveTo(object, wanted);
}

int32_t CountAllComponents(REALobject) {
  ComponentDescription any{};
  return Count(any);
}

int32_t CountComponentsOfType(REALobject, REALstring type) {
  ComponentDescription wanted = OfType(type);
  return Count(wanted);
}
