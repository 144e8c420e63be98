// Members the host's own classes answer to a program (FolderItem.Name, MemoryBlock.Byte,
// ...). Each class has one table of members in a file of its own; adding a class is
// adding its table to the list in native_members.cpp.
#pragma once

#include <string_view>
#include <vector>

#include "rbhost/host.h"

namespace rbscript {

using NativeArgs = std::vector<rbhost::Value>;

struct NativeMember {
  const char* name;
  size_t arity;  // arguments it takes: 0 for a property
  rbhost::Value (*get)(rbhost::Host& host, const rbhost::ObjectRef& self, const NativeArgs& args);
  // Assignment (obj.Name = value, obj.Name(args) = value); null when read-only.
  void (*set)(rbhost::Host& host, const rbhost::ObjectRef& self, const NativeArgs& args, const rbhost::Value& value);
};

struct NativeClass {
  rbhost::BuiltIn kind;
  const NativeMember* members;
  size_t memberCount;
  // New ClassName(args); null: New takes no arguments and makes a plain object.
  rbhost::ObjectRef (*construct)(rbhost::Host& host, const NativeArgs& args);
  size_t constructArity;
};

extern const NativeClass kFolderItemClass;
extern const NativeClass kMemoryBlockClass;
extern const NativeClass kWindowClass;
extern const NativeClass kPictureClass;
extern const NativeClass kGraphicsClass;
extern const NativeClass kMovieClass;
extern const NativeClass kMoviePlayerClass;
extern const NativeClass kDateClass;
extern const NativeClass kControlClass;

// The member of that name for the object's built-in class, or null.
const NativeMember* FindNativeMember(const rbhost::Host& host, const rbhost::ObjectRef& object, std::string_view name);
// The host class of that name when it has a constructor with arguments, or null.
const NativeClass* FindNativeConstructor(const rbhost::Host& host, std::string_view className);

// Arguments as members take them; each throws ScriptError naming `what` when it does not fit.
int32_t IntegerArgument(const rbhost::Value& value, const char* what);
bool BooleanArgument(const rbhost::Value& value, const char* what);
std::string StringArgument(const rbhost::Value& value, const char* what);

}  // namespace rbscript

namespace rbscript {

// The path a folder item made from `path` carries: absolute (from the current folder;
// an empty path is the current folder), without "." and ".." parts and without a
// trailing "/".
std::string FolderItemPathFor(const std::string& path);

}  // namespace rbscript
