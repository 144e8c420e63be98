// StdoutKZV and StdinKZV: the process's standard output and input.
#include <windows.h>

#include <rb/global_buffer.h>

#include "system_utilities.h"

namespace {

bool IsHandle(HANDLE handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }

}  // namespace

// Writes every byte of `data`, continuing after a write that took only part of them.
void StdoutWrite(REALobject, REALstring data) {
  HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  if (!IsHandle(output)) return;
  const char* bytes = StringChars(data);
  DWORD remaining = StringLength(data);
  while (remaining > 0) {
    DWORD written = 0;
    if (!WriteFile(output, bytes, remaining, &written, nullptr) || written == 0) return;
    bytes += written;
    remaining -= written;
  }
}

// Up to `count` bytes, as raw bytes; nil when nothing was read, and for a count of 0 or
// less.
REALstring StdinRead(REALobject, int32_t count) {
  if (count <= 0) return nullptr;
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  if (!IsHandle(input)) return nullptr;
  GlobalBuffer buffer(static_cast<size_t>(count));
  if (!buffer) return nullptr;
  DWORD read = 0;
  if (!ReadFile(input, buffer.get(), static_cast<DWORD>(count), &read, nullptr) || read == 0) return nullptr;
  return StringFromBytes(buffer.get(), static_cast<int32_t>(read), kREALEncodingUnknown);
}
