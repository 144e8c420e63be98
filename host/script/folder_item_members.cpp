// FolderItem: a native path and what the file system says about it.
#include <sys/stat.h>

#include <filesystem>

#include "native_members.h"

namespace rbscript {

using rbhost::Host;
using rbhost::ObjectRef;
using rbhost::Value;

std::string FolderItemPathFor(const std::string& path) {
  std::string normal = std::filesystem::absolute(path.empty() ? "." : path).lexically_normal().string();
  while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  return normal;
}

namespace {

bool IsDirectory(const std::string& path) {
  struct stat status;
  return !path.empty() && stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

Value Name(Host& host, const ObjectRef& self, const NativeArgs&) {
  std::string path = host.folderItemPath(self);
  size_t slash = path.find_last_of('/');
  return Value(host.string(slash == std::string::npos || path == "/" ? path : path.substr(slash + 1)));
}

Value NativePath(Host& host, const ObjectRef& self, const NativeArgs&) {
  return Value(host.string(host.folderItemPath(self)));
}

// A folder's absolute path ends with the separator, as on Windows.
Value AbsolutePath(Host& host, const ObjectRef& self, const NativeArgs&) {
  std::string path = host.folderItemPath(self);
  if (IsDirectory(path) && path.back() != '/') path += '/';
  return Value(host.string(path));
}

// A link counts as existing even when what it points at does not.
Value Exists(Host& host, const ObjectRef& self, const NativeArgs&) {
  std::string path = host.folderItemPath(self);
  struct stat status;
  return Value(!path.empty() && lstat(path.c_str(), &status) == 0);
}

Value Directory(Host& host, const ObjectRef& self, const NativeArgs&) {
  return Value(IsDirectory(host.folderItemPath(self)));
}

// Bytes in the file as a Double, so that files past 2 GB keep their size; 0 for a folder.
Value Length(Host& host, const ObjectRef& self, const NativeArgs&) {
  std::string path = host.folderItemPath(self);
  struct stat status;
  bool file = !path.empty() && stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
  return Value(file ? static_cast<double>(status.st_size) : 0.0);
}

Value Child(Host& host, const ObjectRef& self, const NativeArgs& args) {
  std::string path = host.folderItemPath(self);
  std::string name = StringArgument(args[0], "Child");
  if (path.empty() || name.empty()) return Value(ObjectRef());
  return Value(host.folderItem(FolderItemPathFor(path + "/" + name)));
}

Value Parent(Host& host, const ObjectRef& self, const NativeArgs&) {
  std::string path = host.folderItemPath(self);
  if (path.empty() || path == "/") return Value(ObjectRef());
  return Value(host.folderItem(FolderItemPathFor(std::filesystem::path(path).parent_path().string())));
}

const NativeMember kMembers[] = {
    {"Name", 0, Name, nullptr},
    {"NativePath", 0, NativePath, nullptr},
    {"AbsolutePath", 0, AbsolutePath, nullptr},
    {"Exists", 0, Exists, nullptr},
    {"Directory", 0, Directory, nullptr},
    {"Length", 0, Length, nullptr},
    {"Child", 1, Child, nullptr},
    {"Parent", 0, Parent, nullptr},
};

}  // namespace

const NativeClass kFolderItemClass{rbhost::BuiltIn::FolderItem, kMembers, std::size(kMembers), nullptr, 0};

}  // namespace rbscript
