// The objects user32 keeps for the process: window classes, windows, menus and icons, the
// desktop window and the keyboard focus. Windows, menus and icons share one space of
// handle values, as USER objects do on Windows, so that a menu handle is never taken for a
// window or the other way round.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <windows.h>

namespace win32::user32 {

struct Icon;

struct WindowClass {
  std::string name;  // as registered
  ATOM atom = 0;
  UINT style = 0;
  WNDPROC procedure = nullptr;
  int classExtra = 0;
  int windowExtra = 0;
  HINSTANCE instance = nullptr;
  unsigned windows = 0;  // windows of the class still alive
};

struct Window {
  HWND handle = nullptr;
  std::shared_ptr<WindowClass> windowClass;
  HINSTANCE instance = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  HWND parent = nullptr;             // a child window's parent, a top-level window's owner
  UINT_PTR menu = 0;                 // a top-level window's menu, a child window's identifier
  bool restoreToMaximized = false;   // minimized from maximized: restoring maximizes it again
  WNDPROC procedure = nullptr;       // the class's procedure until a program installs another
  LONG userData = 0;                 // GWL_USERDATA
  RECT placement{};                  // in the parent's client area; on the screen for top-level windows
  bool destroying = false;           // DestroyWindow is sending its messages

  bool isChild() const { return (style & WS_CHILD) != 0; }
  // The width of the frame around the client area: one pixel for a plain border.
  LONG frame() const { return (style & WS_CAPTION) == WS_BORDER ? 1 : 0; }
};

class UserObjects {
 public:
  std::mutex mutex;  // held by every export while it works on the objects

  // Classes, by name without case or by atom (a "name" below 0x10000).
  std::shared_ptr<WindowClass> findClass(LPCSTR nameOrAtom) const;
  // The new class's atom; 0 when every class atom is taken.
  ATOM addClass(std::shared_ptr<WindowClass> windowClass);
  void removeClass(const WindowClass& windowClass);
  // The classes programs registered; a system library's own (the common controls') stay
  // registered for the life of the process, as on Windows.
  std::size_t programClassCount() const;

  // Windows: the window of a live handle, or null.
  Window* window(HWND handle) const;
  Window& addWindow(std::shared_ptr<Window> window);
  void removeWindow(HWND handle);
  // The live windows whose parent or owner is `handle`.
  std::vector<HWND> windowsBelow(HWND handle) const;
  // Windows the program made: the desktop window is not one of them.
  std::size_t windowCount() const { return windows_.size() - 1; }

  // The desktop window, the parent of top-level windows; it always exists.
  HWND desktop() const { return desktop_; }

  // The window with the keyboard focus, or null.
  HWND focus = nullptr;

  bool isMenu(HMENU menu) const { return menus_.count(key(menu)) != 0; }
  HMENU addMenu();
  void removeMenu(HMENU menu) { menus_.erase(key(menu)); }
  std::size_t menuCount() const { return menus_.size(); }

  // Icons: the live icon of a handle, or null.
  Icon* icon(HICON handle) const;
  HICON addIcon(std::shared_ptr<Icon> icon);
  void removeIcon(HICON handle) { icons_.erase(key(handle)); }
  std::size_t iconCount() const { return icons_.size(); }

 private:
  template <class Handle>
  static std::uintptr_t key(Handle handle) {
    return reinterpret_cast<std::uintptr_t>(handle);
  }
  std::uintptr_t newHandleValue();

  std::map<std::string, std::shared_ptr<WindowClass>> classes_;  // by upper-case name
  std::unordered_map<std::uintptr_t, std::shared_ptr<Window>> windows_;
  std::unordered_set<std::uintptr_t> menus_;
  std::unordered_map<std::uintptr_t, std::shared_ptr<Icon>> icons_;
  std::uintptr_t nextHandle_ = kFirstHandle;
  HWND desktop_ = nullptr;

 public:
  UserObjects();

 private:
  static constexpr std::uintptr_t kFirstHandle = 0x10020;
  static constexpr std::uintptr_t kLastHandle = 0x3FFFFFFC;
};

UserObjects& userObjects();

}  // namespace win32::user32
