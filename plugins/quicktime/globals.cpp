// The global methods: QuickTime's last error, the connection speed preference, idle time,
// movies from memory, strings, URLs and movie references, environment queries and access
// keys.
#include <qt/helpers.h>
#include <rb/four_char_codes.h>

#include <cstring>

#include "quicktime_functions.h"

namespace {

constexpr OSType kConnectionSpeed = FOUR_CHAR_CODE("cspd");
constexpr int32_t kUnsetConnectionSpeed = 2800;
constexpr OSType kPointerDataHandler = FOUR_CHAR_CODE("ptr ");
constexpr short kMemoryMovieFlags = newMovieActive | newMovieAsyncOK | newMovieIdleImportOK;  // 0x501

// The string's length-prefixed buffer as the reference's extension of that type; a copy
// that cannot be made is no extension.
void AddExtension(ComponentInstance handler, REALstring text, OSType type) {
  Handle extension = nullptr;
  if (PtrToHand(text->buffer, &extension, text->buffer[0] + 1) != noErr || extension == nullptr) return;
  DataHSetDataRefExtension(handler, extension, type);
  DisposeHandle(extension);
}

// The bytes are read in place, also after the call: the caller keeps them alive.
REALmovie OpenMovieFromBytes(void* bytes, int32_t size, REALstring name, REALstring mime) {
  if (bytes == nullptr || size <= 0 || QuickTimeReadyFlag() == 0) return nullptr;
  PointerDataRefRecord record{bytes, size};
  Handle reference = nullptr;
  if (PtrToHand(&record, &reference, sizeof record) != noErr || reference == nullptr) return nullptr;
  ComponentInstance handler = nullptr;
  const OSErr opened = OpenADataHandler(reference, kPointerDataHandler, nullptr, 0, nullptr, kDataHCanRead, &handler);
  DisposeHandle(reference);
  if (opened != noErr || handler == nullptr) return nullptr;
  if (mime != nullptr) AddExtension(handler, mime, FOUR_CHAR_CODE("mime"));
  if (name != nullptr) AddExtension(handler, name, FOUR_CHAR_CODE("fnam"));
  Handle withExtensions = nullptr;
  DataHGetDataRef(handler, &withExtensions);
  CloseComponent(handler);
  if (withExtensions == nullptr) return nullptr;
  Movie movie = nullptr;
  short resourceID = 0;
  const OSErr made = NewMovieFromDataRef(&movie, kMemoryMovieFlags, &resourceID, withExtensions, kPointerDataHandler);
  DisposeHandle(withExtensions);
  return made == noErr ? AdoptMovie(movie) : nullptr;
}

// The key's characters (none for nil) in a handle, registered or unregistered under the
// type's length-prefixed buffer.
template <typename Operation>
int32_t AccessKey(const Operation& operation, REALstring type, int32_t flags, REALstring key) {
  Handle characters = nullptr;
  const OSErr copied = PtrToHand(StringChars(key), &characters, static_cast<long>(StringLength(key)));
  if (copied != noErr) return copied;
  static const unsigned char kNoType[1] = {0};
  const OSErr result = operation(type != nullptr ? type->buffer : kNoType, flags, characters);
  DisposeHandle(characters);
  return result;
}

}  // namespace

int32_t LastQuickTimeError() { return GetMoviesError(); }

// The first top-level 'cspd' atom of the preference, when it holds exactly four bytes.
int32_t GetUsersConnectionSpeed() {
  int32_t speed = kUnsetConnectionSpeed;
  QTAtomContainer preference = nullptr;
  if (GetQuickTimePreference(kConnectionSpeed, &preference) == noErr && preference != nullptr) {
    const QTAtom atom = QTFindChildByIndex(preference, kParentAtomIsContainer, kConnectionSpeed, 1, nullptr);
    long size = 0;
    Ptr data = nullptr;
    if (atom != 0 && QTGetAtomDataPtr(preference, atom, &size, &data) == noErr && size == 4 && data != nullptr) {
      std::memcpy(&speed, data, 4);
    }
  }
  if (preference != nullptr) QTDisposeAtomContainer(preference);
  return speed;
}

RBBoolean SetUsersConnectionSpeed(int32_t speed) {
  QTAtomContainer preference = nullptr;
  OSErr result = QTNewAtomContainer(&preference);
  if (result == noErr) {
    result = QTInsertChild(preference, kParentAtomIsContainer, kConnectionSpeed, 1, 0, 4, &speed, nullptr);
  }
  if (result == noErr) result = SetQuickTimePreference(kConnectionSpeed, preference);
  if (preference != nullptr) QTDisposeAtomContainer(preference);
  return result == noErr && preference != nullptr;
}

void QuickTimePoll() {
  CGrafPtr port = nullptr;
  GDHandle device = nullptr;
  GetGWorld(&port, &device);
  MoviesTask(nullptr, 0);
  SetGWorld(port, device);
}

// The bytes from offset on, size of them, which must lie inside the block when its size
// is known.
REALmovie OpenMovieFromMemoryBlock(REALmemoryBlock block, int32_t offset, int32_t size, REALstring name,
                                   REALstring mime) {
  if (block == nullptr) return nullptr;
  auto* bytes = static_cast<char*>(memoryBlockGetPtr(block));
  const int32_t blockSize = memoryBlockGetSize.available() ? memoryBlockGetSize(block) : -1;
  if (offset < 0 || (blockSize >= 0 && (size > blockSize || offset > blockSize - size))) return nullptr;
  return OpenMovieFromBytes(bytes != nullptr ? bytes + offset : nullptr, size, name, mime);
}

REALmovie OpenMovieFromString(REALstring data, REALstring name, REALstring mime) {
  if (data == nullptr) return nullptr;
  return OpenMovieFromBytes(const_cast<char*>(StringChars(data)), static_cast<int32_t>(StringLength(data)), name, mime);
}

REALmovie OpenMovieHandle(int32_t movie) { return NewMovieObject(reinterpret_cast<Movie>(movie)); }

REALmovie OpenEditableMovieHandle(int32_t movie) { return NewEditableMovieObject(reinterpret_cast<Movie>(movie)); }

RBBoolean GestaltQuery(REALstring code, int32_t* result) {
  long response = 0;
  const OSErr error = Gestalt(OSTypeFromString(code), &response);
  if (result != nullptr) *result = static_cast<int32_t>(response);
  return error == noErr;
}

// The characters up to the first NUL, with that NUL (the string's own terminator when it
// holds none), as a 'url ' data reference; the movie's result code is not looked at.
REALmovie OpenMovieURL(REALstring url, int32_t flags) {
  if (url == nullptr || StringLength(url) == 0) return nullptr;
  const char* characters = StringChars(url);
  const size_t length = strnlen(characters, StringLength(url));
  Handle reference = nullptr;
  if (PtrToHand(characters, &reference, static_cast<long>(length + 1)) != noErr || reference == nullptr) return nullptr;
  Movie movie = nullptr;
  NewMovieFromDataRef(&movie, static_cast<short>(static_cast<short>(flags) | newMovieActive), nullptr, reference,
                      FOUR_CHAR_CODE("url "));
  DisposeHandle(reference);
  return AdoptMovie(movie);
}

int32_t RegisterAccessKey(REALstring type, int32_t flags, REALstring key) {
  return AccessKey(QTRegisterAccessKey, type, flags, key);
}

int32_t UnregisterAccessKey(REALstring type, int32_t flags, REALstring key) {
  return AccessKey(QTUnregisterAccessKey, type, flags, key);
}
