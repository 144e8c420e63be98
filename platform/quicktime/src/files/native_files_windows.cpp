// Native files on Windows: file handles, paths with "\" (or "/") from a drive's root
// ("C:\") or a share's ("\\server\share\"), the user's local application data.
#include "files/native_files.h"

#include <windows.h>
#include <shlobj.h>

#include <cctype>

#include "library.h"

namespace qtimpl::native {

namespace {

HANDLE HandleOf(intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

FileError ErrorOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
    case ERROR_INVALID_DRIVE: return FileError::NotFound;
    case ERROR_DIRECTORY: return FileError::NotAFolder;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return FileError::Denied;
    case ERROR_WRITE_PROTECT: return FileError::ReadOnly;
    case ERROR_TOO_MANY_OPEN_FILES: return FileError::TooManyOpen;
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BUFFER_OVERFLOW: return FileError::NameTooLong;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return FileError::Full;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return FileError::Exists;
    default: return FileError::Other;
  }
}

DWORD AccessOf(Access access) {
  switch (access) {
    case Access::Read: return GENERIC_READ;
    case Access::Write: return GENERIC_WRITE;
    case Access::ReadWrite: return GENERIC_READ | GENERIC_WRITE;
  }
  return GENERIC_READ;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// How much of a full path is its root: "C:\" or "\\server\share\".
size_t RootLength(const std::string& full) {
  if (full.size() >= 3 && full[1] == ':') return 3;
  if (full.size() >= 2 && IsSeparator(full[0]) && IsSeparator(full[1])) {
    const size_t share = full.find_first_of("\\/", 2);
    if (share == std::string::npos) return full.size();
    const size_t end = full.find_first_of("\\/", share + 1);
    return end == std::string::npos ? full.size() : end + 1;
  }
  return full.empty() ? 0 : 1;
}

DWORD AttributesOf(const std::string& path) { return GetFileAttributesA(path.c_str()); }

}  // namespace

// A folder is no plain file, as on Linux; nor is a device or a pipe, which opens as one
// until its type is known.
PlainFile PlainFile::Open(const std::string& path, Access access, FileError& error) {
  PlainFile file;
  const DWORD attributes = AttributesOf(path);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    error = FileError::NotFound;
    return file;
  }
  const DWORD sharing = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  const HANDLE handle =
      CreateFileA(path.c_str(), AccessOf(access), sharing, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    error = ErrorOf(GetLastError());
    return file;
  }
  file.handle_ = reinterpret_cast<intptr_t>(handle);
  if (GetFileType(handle) != FILE_TYPE_DISK) {
    file.close();
    error = FileError::NotFound;
  }
  return file;
}

PlainFile PlainFile::Create(const std::string& path, FileError& error) {
  PlainFile file;
  const DWORD sharing = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  const HANDLE handle =
      CreateFileA(path.c_str(), GENERIC_WRITE, sharing, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    error = ErrorOf(GetLastError());
    return file;
  }
  file.handle_ = reinterpret_cast<intptr_t>(handle);
  return file;
}

// Beside the file: "movie.mov" is written as ".movie.mov.1a2b3c", the first such name that
// is free. A new file's attributes are a new file's; the one it replaces had no others
// that let it be replaced.
PlainFile PlainFile::CreateBeside(const std::string& path, std::string& made, FileError& error) {
  const FolderAndName parts = SplitPath(path);
  constexpr unsigned kTries = 1000;
  for (unsigned n = 0; n < kTries; ++n) {
    char suffix[16];
    wsprintfA(suffix, ".%lx", static_cast<unsigned long>(GetTickCount() + n));
    const std::string name = JoinPath(parts.folder, "." + parts.name + suffix);
    PlainFile file = Create(name, error);
    if (file.isOpen()) {
      made = name;
      return file;
    }
    if (error != FileError::Exists) return file;
  }
  return PlainFile();
}

PlainFile::PlainFile(PlainFile&& other) noexcept : handle_(other.handle_) { other.handle_ = -1; }

PlainFile& PlainFile::operator=(PlainFile&& other) noexcept {
  if (this != &other) {
    close();
    handle_ = other.handle_;
    other.handle_ = -1;
  }
  return *this;
}

PlainFile::~PlainFile() { close(); }

void PlainFile::close() {
  if (isOpen()) CloseHandle(HandleOf(handle_));
  handle_ = -1;
}

bool PlainFile::isOpen() const { return HandleOf(handle_) != INVALID_HANDLE_VALUE; }

std::optional<uint64_t> PlainFile::size() const {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(HandleOf(handle_), &size)) return std::nullopt;
  return static_cast<uint64_t>(size.QuadPart);
}

size_t PlainFile::readAt(uint64_t offset, void* into, size_t count) const {
  auto* at = static_cast<char*>(into);
  size_t done = 0;
  while (done < count) {
    const uint64_t from = offset + done;
    OVERLAPPED place{};
    place.Offset = static_cast<DWORD>(from);
    place.OffsetHigh = static_cast<DWORD>(from >> 32);
    DWORD got = 0;
    if (!ReadFile(HandleOf(handle_), at + done, static_cast<DWORD>(count - done), &got, &place) || got == 0) break;
    done += got;
  }
  return done;
}

bool PlainFile::writeAt(uint64_t offset, const void* bytes, size_t count, FileError& error) {
  const auto* from = static_cast<const char*>(bytes);
  for (size_t done = 0; done < count;) {
    const uint64_t to = offset + done;
    OVERLAPPED place{};
    place.Offset = static_cast<DWORD>(to);
    place.OffsetHigh = static_cast<DWORD>(to >> 32);
    DWORD wrote = 0;
    if (!WriteFile(HandleOf(handle_), from + done, static_cast<DWORD>(count - done), &wrote, &place) || wrote == 0) {
      const DWORD why = GetLastError();
      error = why == ERROR_SUCCESS ? FileError::Full : ErrorOf(why);
      return false;
    }
    done += wrote;
  }
  return true;
}

// Windows has no such copy between open files.
size_t PlainFile::copyFrom(const PlainFile&, uint64_t, size_t, uint64_t) { return 0; }

bool PlainFile::resize(uint64_t size) {
  LARGE_INTEGER at;
  at.QuadPart = static_cast<LONGLONG>(size);
  return SetFilePointerEx(HandleOf(handle_), at, nullptr, FILE_BEGIN) && SetEndOfFile(HandleOf(handle_));
}

FolderAndName SplitPath(const std::string& path) {
  const DWORD needed = GetFullPathNameA(path.c_str(), 0, nullptr, nullptr);
  Check(needed != 0, bdNamErr);
  std::string full(needed, '\0');
  const DWORD length = GetFullPathNameA(path.c_str(), needed, full.data(), nullptr);
  Check(length != 0 && length < needed, bdNamErr);
  full.resize(length);
  const size_t root = RootLength(full);
  while (full.size() > root && IsSeparator(full.back())) full.pop_back();
  if (full.size() <= root) return {full, full, std::string()};
  const size_t separator = full.find_last_of("\\/");
  std::string folder = full.substr(0, separator + 1 == root ? root : separator);
  std::string name = full.substr(separator + 1);
  return {std::move(full), std::move(folder), std::move(name)};
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  return !folder.empty() && IsSeparator(folder.back()) ? folder + name : folder + "\\" + name;
}

std::string FileNameOf(const std::string& path) { return path.substr(path.find_last_of("\\/") + 1); }

bool IsEntryName(const std::string& name) {
  return name.find_first_of("\\/") == std::string::npos && name != ".." && name != ".";
}

std::string PathOfUrlPath(const std::string& urlPath) {
  const bool drive = urlPath.size() >= 3 && urlPath[0] == '/' &&
                     std::isalpha(static_cast<unsigned char>(urlPath[1])) && urlPath[2] == ':';
  return drive ? urlPath.substr(1) : urlPath;
}

bool IsFolder(const std::string& path) {
  const DWORD attributes = AttributesOf(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool IsPlainFileAt(const std::string& path) {
  const DWORD attributes = AttributesOf(path);
  const DWORD notFiles = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE;
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & notFiles) == 0;
}

bool EntryExists(const std::string& path) { return AttributesOf(path) != INVALID_FILE_ATTRIBUTES; }

std::string UserSettingsFolder() {
  char folder[MAX_PATH] = {};
  Check(SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder) == S_OK, fnfErr);
  return folder;
}

// Each folder from the root down; those there already stay as they are.
void MakeFolders(const std::string& folder) {
  const size_t root = RootLength(folder);
  for (size_t separator = folder.find_first_of("\\/", root);; separator = folder.find_first_of("\\/", separator + 1)) {
    CreateDirectoryA(folder.substr(0, separator).c_str(), nullptr);
    if (separator == std::string::npos) break;
  }
}

bool MoveIntoPlace(const std::string& from, const std::string& to) {
  return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

void RemoveFile(const std::string& path) { DeleteFileA(path.c_str()); }

bool RemoveFile(const std::string& path, FileError& error) {
  if (DeleteFileA(path.c_str())) return true;
  error = ErrorOf(GetLastError());
  return false;
}

}  // namespace qtimpl::native
