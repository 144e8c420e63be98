// Opening and creating files for LargeBinaryStreamKZV: first by the UTF-16 path, then by
// the path's own characters.
#include <windows.h>

#include <rb/global_buffer.h>

#include <cstring>

#include "large_stream.h"

namespace {

enum class Mode { Read, Write, Create };

typedef HANDLE(WINAPI* CreateFileWFunction)(LPCWSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD, HANDLE);

struct FileAccess {
  DWORD access;
  DWORD share;
  DWORD disposition;
  DWORD attributes;
};

FileAccess AccessFor(Mode mode) {
  switch (mode) {
    case Mode::Read: return {GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, 0};
    case Mode::Write: return {GENERIC_READ | GENERIC_WRITE, 0, OPEN_EXISTING, 0};
    case Mode::Create: break;
  }
  return {GENERIC_READ | GENERIC_WRITE, 0, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL};
}

// Creating goes through CreateFileW as KERNEL32 exports it by name, looked up again on
// each call until it is found.
CreateFileWFunction CreateFileWByName() {
  static CreateFileWFunction found = nullptr;
  if (found == nullptr) {
    HMODULE kernel = LoadLibraryA("KERNEL32");
    FARPROC address = kernel != nullptr ? GetProcAddress(kernel, "CreateFileW") : nullptr;
    if (address != nullptr) {
      found = reinterpret_cast<CreateFileWFunction>(reinterpret_cast<void (*)()>(address));
    } else if (kernel != nullptr) {
      FreeLibrary(kernel);
    }
  }
  return found;
}

// A stream on an open file; the file is closed when no stream can be made for it.
REALobject StreamOnFile(HANDLE file, Mode mode) {
  if (file == nullptr || file == INVALID_HANDLE_VALUE) return nullptr;
  REALobject stream = PluginNewInstance("LargeBinaryStreamKZV");
  if (stream == nullptr) {
    CloseHandle(file);
    return nullptr;
  }
  LargeStreamFields& fields = LargeStreamData(stream);
  fields.file = file;
  fields.canWrite = mode != Mode::Read;
  return stream;
}

// The path converted to UTF-16 and opened with the wide function, when both can be had.
REALobject OpenByWidePath(REALstring path, Mode mode, const FileAccess& how) {
  const CreateFileWFunction open = mode == Mode::Create ? CreateFileWByName() : &CreateFileW;
  REALstring wide = REALConvertString(path, kREALEncodingUTF16);
  if (wide == nullptr) return nullptr;
  GlobalBuffer widePath(StringLength(wide) + 4);  // zero-filled: the NUL comes with it
  if (widePath) std::memcpy(widePath.get(), StringChars(wide), StringLength(wide));
  REALUnlockString(wide);
  if (!widePath || open == nullptr) return nullptr;
  return StreamOnFile(open(static_cast<LPCWSTR>(widePath.get()), how.access, how.share, nullptr, how.disposition,
                           how.attributes, nullptr),
                      mode);
}

REALobject OpenStream(REALfolderItem item, Mode mode) {
  REALstring path = REALpathFromFolderItem(item);
  if (path == nullptr) return nullptr;
  const FileAccess how = AccessFor(mode);
  REALobject stream = OpenByWidePath(path, mode, how);
  if (stream == nullptr) {
    stream = StreamOnFile(
        CreateFileA(StringChars(path), how.access, how.share, nullptr, how.disposition, how.attributes, nullptr), mode);
  }
  REALUnlockString(path);
  return stream;
}

}  // namespace

REALobject OpenAsLargeBinaryStream(REALfolderItem item, RBBoolean write) {
  return OpenStream(item, write ? Mode::Write : Mode::Read);
}

REALobject CreateLargeBinaryStream(REALfolderItem item, REALstring, REALstring) {
  return OpenStream(item, Mode::Create);
}
