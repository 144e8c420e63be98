#include "native_members.h"

#include "operators.h"
#include "script_error.h"

namespace rbscript {

namespace {

const NativeClass* const kNativeClasses[] = {&kFolderItemClass,  &kMemoryBlockClass, &kWindowClass,
                                             &kPictureClass,     &kGraphicsClass,    &kMovieClass,
                                             &kMoviePlayerClass, &kDateClass,        &kControlClass};

const NativeClass* ClassFor(rbhost::BuiltIn kind) {
  for (const NativeClass* cls : kNativeClasses) {
    if (cls->kind == kind) return cls;
  }
  return nullptr;
}

}  // namespace

const NativeMember* FindNativeMember(const rbhost::Host& host, const rbhost::ObjectRef& object, std::string_view name) {
  const NativeClass* cls = ClassFor(host.classOf(object).builtIn);
  if (cls == nullptr) return nullptr;
  for (size_t i = 0; i < cls->memberCount; ++i) {
    // Case is ignored and arity is not looked at: a match says nothing about the number of
    // arguments.
    if (rbhost::EqualsIgnoringCase(cls->members[i].name, name)) return &cls->members[i];
  }
  return nullptr;
}

const NativeClass* FindNativeConstructor(const rbhost::Host& host, std::string_view className) {
  const rbhost::ClassInfo* info = host.registry().findClass(className);
  // A class not marked hostClass is refused even when its built-in kind has a constructor.
  if (info == nullptr || !info->hostClass) return nullptr;
  const NativeClass* cls = ClassFor(info->builtIn);
  return cls != nullptr && cls->construct != nullptr ? cls : nullptr;
}

int32_t IntegerArgument(const rbhost::Value& value, const char* what) {
  try {
    return Convert(rbhost::Host::current(), value, {rbhost::TypeKind::Integer, "Integer"}).integer();
  } catch (const ScriptError&) {
    // Convert's general message is replaced by one naming the argument. A Double gets through,
    // since Convert makes an Integer of it.
    throw ScriptError(std::string(what) + " needs an Integer, got " + value.describe());
  }
}

bool BooleanArgument(const rbhost::Value& value, const char* what) {
  if (value.kind() != rbhost::Value::Kind::Boolean) {
    throw ScriptError(std::string(what) + " needs a Boolean, got " + value.describe());
  }
  return value.boolean();
}

std::string StringArgument(const rbhost::Value& value, const char* what) {
  if (value.kind() != rbhost::Value::Kind::String && value.kind() != rbhost::Value::Kind::Nothing) {
    throw ScriptError(std::string(what) + " needs a String, got " + value.describe());
  }
  return value.text();
}

}  // namespace rbscript
