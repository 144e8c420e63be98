// The system's own files beneath the File Manager, the byte sources and the preferences:
// plain files, paths and folders as Linux or Windows has them (native_files_posix.cpp,
// native_files_windows.cpp). Paths are native: "/home/me/movie.mov", "C:\Movies\movie.mov".
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace qtimpl::native {

// Why a file did not open or could not be written, told apart as far as the callers' error
// codes are.
enum class FileError {
  NotFound,
  NotAFolder,
  Denied,
  NotPermitted,
  ReadOnly,
  TooManyOpen,
  NameTooLong,
  Full,    // the disk, or the file's largest size
  Exists,  // an entry of that name is there already
  Other
};

enum class Access { Read, Write, ReadWrite };

// A plain file open for reading, writing or both, closed with its object. A pipe or a
// device is no plain file: it is not found, and opening it neither waits for a writer nor
// reads without end.
class PlainFile {
 public:
  // The file, or an object that is not open and the reason in `error`.
  static PlainFile Open(const std::string& path, Access access, FileError& error);
  // A new, empty file at the path, for writing; Exists when an entry is there already.
  static PlainFile Create(const std::string& path, FileError& error);
  // A new, empty file for writing in the folder of `path`, under a name of its own (its
  // path in `made`), to be put in the place of `path` once written: with the permissions
  // of the file at `path`, or those a new file gets.
  static PlainFile CreateBeside(const std::string& path, std::string& made, FileError& error);

  PlainFile() = default;
  PlainFile(PlainFile&& other) noexcept;
  PlainFile& operator=(PlainFile&& other) noexcept;
  PlainFile(const PlainFile&) = delete;
  PlainFile& operator=(const PlainFile&) = delete;
  ~PlainFile();

  bool isOpen() const;
  std::optional<uint64_t> size() const;
  // Up to `count` bytes at `offset`: fewer at the end of the file or on an error.
  size_t readAt(uint64_t offset, void* into, size_t count) const;
  // All `count` bytes at `offset`; false, and why in `error`, when not all were written.
  bool writeAt(uint64_t offset, const void* bytes, size_t count, FileError& error);
  // The file cut or lengthened to `size` bytes; false when it cannot be.
  bool resize(uint64_t size);
  // Up to `count` bytes of `from` at `offset` written at `at` by the system itself, without
  // passing through this process, where it can (Linux's copy_file_range): how many it
  // copied, fewer than asked when it cannot copy between these files or fails, the rest
  // left to the caller to read and write.
  size_t copyFrom(const PlainFile& from, uint64_t offset, size_t count, uint64_t at);

 private:
  void close();
  intptr_t handle_ = -1;  // a file descriptor, or a Windows file handle
};

// An absolute path, made from one that may be relative, split into its folder and the name
// within it ("" for a root, which is its own folder).
struct FolderAndName {
  std::string path;
  std::string folder;
  std::string name;
};
FolderAndName SplitPath(const std::string& path);
std::string JoinPath(const std::string& folder, const std::string& name);
// The last part of a path, after its last separator.
std::string FileNameOf(const std::string& path);
// Whether a name names an entry of a folder: no separator in it, neither "." nor "..".
bool IsEntryName(const std::string& name);
// The path a file URL's path part names ("/C:/Movies/movie.mov" is "C:/Movies/movie.mov"
// on Windows).
std::string PathOfUrlPath(const std::string& urlPath);

bool IsFolder(const std::string& path);
bool IsPlainFileAt(const std::string& path);
// Whatever the entry is, a link that leads nowhere included.
bool EntryExists(const std::string& path);

// The folder kept for the user's settings by programs of this kind of system (the XDG
// configuration folder, the local application data); fails with fnfErr when there is none.
std::string UserSettingsFolder();
// The folder and those above it, for the user alone where they are made; one that cannot
// be made is found missing by what needs it.
void MakeFolders(const std::string& folder);
// `from` put in the place of `to`, at once; false when it cannot be.
bool MoveIntoPlace(const std::string& from, const std::string& to);
void RemoveFile(const std::string& path);
// The same, told whether it was removed and, when not, why.
bool RemoveFile(const std::string& path, FileError& error);

}  // namespace qtimpl::native
