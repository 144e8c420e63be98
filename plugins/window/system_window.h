// The window methods that work on a window's system handle: style bits, minimized and
// maximized states, and the menu. A window the host has no handle for (it answers -1)
// reads as false or 0, and assignments to it do nothing.
#pragma once

#include <windows.h>

#include <rb/plugin.h>

// The window's system handle; null when the host has none.
HWND SystemWindow(REALwindow window);

// Whether the window's style has `bit`.
RBBoolean HasStyleBit(REALwindow window, LONG bit);
// Sets or clears `bit`, leaving the other bits as they are.
void ChangeStyleBit(REALwindow window, LONG bit, RBBoolean on);

template <LONG Bit>
RBBoolean HasStyle(REALwindow window) {
  return HasStyleBit(window, Bit);
}

template <LONG Bit>
void SetStyle(REALwindow window, RBBoolean on) {
  ChangeStyleBit(window, Bit, on);
}

template <BOOL(WINAPI* Query)(HWND)>
RBBoolean HasState(REALwindow window) {
  HWND handle = SystemWindow(window);
  return handle != nullptr && Query(handle) != 0;
}

// True shows the window with `Command`; false restores it.
template <int Command>
void SetState(REALwindow window, RBBoolean on) {
  HWND handle = SystemWindow(window);
  if (handle != nullptr) ShowWindow(handle, on ? Command : SW_RESTORE);
}

int32_t WindowMenu(REALwindow window);
void SetWindowMenu(REALwindow window, int32_t menu);
