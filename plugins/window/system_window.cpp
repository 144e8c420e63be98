/*
 * Reads and changes the style bits and the menu of a host window through its system handle. Each
 * function first gets the handle from SystemWindow, and without one the readers answer false or 0
 * and the writers do nothing.
 */
#include "system_window.h"

#include <cstdint>

HWND SystemWindow(REALwindow window) {
  void* handle = REALGetWindowHandle(window);
  // The host's handle may be -1 instead of null; both become null here, so callers need only one
  // test.
  return handle == reinterpret_cast<void*>(static_cast<intptr_t>(-1)) ? nullptr : static_cast<HWND>(handle);
}

RBBoolean HasStyleBit(REALwindow window, LONG bit) {
  HWND handle = SystemWindow(window);
  return handle != nullptr && (GetWindowLongA(handle, GWL_STYLE) & bit) != 0;
}

void ChangeStyleBit(REALwindow window, LONG bit, RBBoolean on) {
  HWND handle = SystemWindow(window);
  if (handle == nullptr) return;
  // A style that could not be read is not written back: that would clear every other bit.
  SetLastError(ERROR_SUCCESS);
  const LONG style = GetWindowLongA(handle, GWL_STYLE);
  if (style == 0 && GetLastError() != ERROR_SUCCESS) return;
  SetWindowLongA(handle, GWL_STYLE, on ? style | bit : style & ~bit);
}

// Windows handles have 32 significant bits, so the number survives the narrowing, and
// SetWindowMenu widens it back with its sign to the same handle.
int32_t WindowMenu(REALwindow window) {
  HWND handle = SystemWindow(window);
  return handle != nullptr ? static_cast<int32_t>(reinterpret_cast<intptr_t>(GetMenu(handle))) : 0;
}

void SetWindowMenu(REALwindow window, int32_t menu) {
  HWND handle = SystemWindow(window);
  // A menu of 0 becomes a null handle, which makes SetMenu remove the window's menu.
  if (handle != nullptr) SetMenu(handle, reinterpret_cast<HMENU>(static_cast<intptr_t>(menu)));
}
