// 64-bit file positions and sizes through the 32-bit halves SetFilePointer and
// GetFileSize work with.
#pragma once

#include <windows.h>

#include <cstdint>

// A failed call answers a low half of 0xFFFFFFFF and sets the last error; a position or
// size whose low half is 0xFFFFFFFF leaves the last error at 0.
inline bool Succeeded(DWORD low) { return low != INVALID_SET_FILE_POINTER || GetLastError() == NO_ERROR; }

inline int64_t Combine(DWORD high, DWORD low) {
  return static_cast<int64_t>((static_cast<uint64_t>(high) << 32) | low);
}

inline bool FilePosition(HANDLE file, int64_t& position) {
  LONG high = 0;
  const DWORD low = SetFilePointer(file, 0, &high, FILE_CURRENT);
  if (!Succeeded(low)) return false;
  position = Combine(static_cast<DWORD>(high), low);
  return true;
}

inline bool FileSize(HANDLE file, int64_t& size) {
  DWORD high = 0;
  const DWORD low = GetFileSize(file, &high);
  if (!Succeeded(low)) return false;
  size = Combine(high, low);
  return true;
}

inline bool MoveTo(HANDLE file, int64_t position) {
  LONG high = static_cast<LONG>(position >> 32);
  return Succeeded(SetFilePointer(file, static_cast<LONG>(position & 0xFFFFFFFF), &high, FILE_BEGIN));
}

// A position from the program, fraction dropped toward zero; false for values no 64-bit
// offset can hold (and NaN).
inline bool OffsetFromDouble(double value, int64_t& offset) {
  constexpr double kLimit = 9223372036854775808.0;  // 2^63
  if (!(value >= -kLimit && value < kLimit)) return false;
  offset = static_cast<int64_t>(value);
  return true;
}
