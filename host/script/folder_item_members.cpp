// FolderItem: a native path and what the file system says about it. Paths are the
// system's: "/" separates and roots them on Linux; on Windows they start at a drive
// ("C:\\") and "\\" separates, "/" too.
#include <filesystem>

#include "native_members.h"

namespace rbscript {

namespace fs = std::filesystem;

using rbhost::Host;
using rbhost::ObjectRef;
using rbhost::Value;

// Absolute, without "." or ".." parts, and without a separator at the end but at a root.
std::string FolderItemPathFor(const std::string& path) {
  fs::path normal = fs::absolute(path.empty() ? "." : path).lexically_normal();
  while (!normal.has_filename() && normal.has_relative_path()) normal = normal.parent_path();
  return normal.string();
}

namespace {

bool IsRoot(const std::string& path) { return !fs::path(path).has_relative_path(); }

fs::file_status StatusOf(const std::string& path) {
  std::error_code ignored;
  return path.empty() ? fs::file_status() : fs::status(path, ignored);
}

// A root is named by its path.
Value Name(Host& host, const ObjectRef& self, const NativeArgs&) {
  std::string path = host.folderItemPath(self);
  return Value(host.string(IsRoot(path) ? path : fs::path(path).filename().string()));
}

Value NativePath(Host& host, const ObjectRef& self, const NativeArgs&) {
  return Value(host.string(host.folderItemPath(self)));
}

// A folder's absolute path ends with the separator, as on Windows.
Value AbsolutePath(Host& host, const ObjectRef& self, const NativeArgs&) {
  std::string path = host.folderItemPath(self);
  if (fs::is_directory(StatusOf(path)) && !IsRoot(path)) path += static_cast<char>(fs::path::preferred_separator);
  return Value(host.string(path));
}

// A link counts as existing even when what it points at does not.
Value Exists(Host& host, const ObjectRef& self, const NativeArgs&) {
  std::string path = host.folderItemPath(self);
  std::error_code ignored;
  return Value(!path.empty() && fs::exists(fs::symlink_status(path, ignored)));
}

Value Directory(Host& host, const ObjectRef& self, const NativeArgs&) {
  return Value(fs::is_directory(StatusOf(host.folderItemPath(self))));
}

// Bytes in the file as a Double, so that files past 2 GB keep their size; 0 for a folder.
Value Length(Host& host, const ObjectRef& self, const NativeArgs&) {
  std::string path = host.folderItemPath(self);
  std::error_code error;
  const uintmax_t size = fs::is_regular_file(StatusOf(path)) ? fs::file_size(path, error) : 0;
  return Value(error ? 0.0 : static_cast<double>(size));
}

Value Child(Host& host, const ObjectRef& self, const NativeArgs& args) {
  std::string path = host.folderItemPath(self);
  std::string name = StringArgument(args[0], "Child");
  if (path.empty() || name.empty()) return Value(ObjectRef());
  return Value(host.folderItem(FolderItemPathFor(path + "/" + name)));
}

Value Parent(Host& host, const ObjectRef& self, const NativeArgs&) {
  std::string path = host.folderItemPath(self);
  if (path.empty() || IsRoot(path)) return Value(ObjectRef());
  return Value(host.folderItem(FolderItemPathFor(fs::path(path).parent_path().string())));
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
