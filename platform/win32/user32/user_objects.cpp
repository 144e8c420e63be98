#include "user32/user_objects.h"

#include <algorithm>
#include <cctype>

#include <win32_seam/window_objects.h>

#include "common/process_wide.h"
#include "common/system_library.h"

namespace win32::user32 {

namespace {

// Class atoms come from the range Windows gives them.
constexpr ATOM kFirstClassAtom = 0xC000;
constexpr ATOM kLastClassAtom = 0xFFFF;

// "Edit" and "EDIT" both give the key "EDIT". The lambda takes an unsigned char because
// std::toupper is undefined for negative values other than EOF, which a plain char above 0x7F can
// be.
std::string classKey(const std::string& name) {
  std::string key = name;
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::toupper(c); });
  return key;
}

// An atom travels in the low 16 bits of the pointer with zeros above: 0xC001 is an atom, 0x10000
// and up is the address of a name. The text must not be read before this test.
bool isAtom(LPCSTR nameOrAtom) { return reinterpret_cast<std::uintptr_t>(nameOrAtom) < 0x10000; }

}  // namespace

UserObjects& userObjects() { return processWide<UserObjects>(); }

namespace {

// The desktop answers every message as DefWindowProcA does.
LRESULT CALLBACK desktopProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

// The desktop covers the screen: 1024 x 768 pixels.
constexpr RECT kScreen{0, 0, 1024, 768};

}  // namespace

UserObjects::UserObjects() {
  auto desktopClass = std::make_shared<WindowClass>();
  desktopClass->name = "#32769";
  desktopClass->procedure = desktopProcedure;
  // The desktop's class is not entered in classes_, so findClass does not find it and classCount
  // leaves it out; the window's shared pointer keeps it alive.
  desktopClass->windows = 1;
  auto desktop = std::make_shared<Window>();
  desktop->windowClass = std::move(desktopClass);
  desktop->style = WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  desktop->procedure = desktopProcedure;
  desktop->placement = kScreen;
  desktop_ = addWindow(std::move(desktop)).handle;
}

std::shared_ptr<WindowClass> UserObjects::findClass(LPCSTR nameOrAtom) const {
  if (nameOrAtom == nullptr) return nullptr;
  if (isAtom(nameOrAtom)) {
    const auto atom = static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(nameOrAtom));
    // The table is ordered by name, so an atom is found by walking all entries.
    for (const auto& entry : classes_) {
      if (entry.second->atom == atom) return entry.second;
    }
    return nullptr;
  }
  const auto found = classes_.find(classKey(nameOrAtom));
  return found == classes_.end() ? nullptr : found->second;
}

ATOM UserObjects::addClass(std::shared_ptr<WindowClass> windowClass) {
  // The counter is wider than the 16-bit ATOM: an ATOM would wrap from 0xFFFF to 0 and the loop
  // would not end. The lowest free atom wins, so the atom of a removed class is given out again.
  for (unsigned atom = kFirstClassAtom; atom <= kLastClassAtom; ++atom) {
    const bool taken = std::any_of(classes_.begin(), classes_.end(),
                                   [&](const auto& entry) { return entry.second->atom == atom; });
    if (taken) continue;
    windowClass->atom = static_cast<ATOM>(atom);
    const std::string key = classKey(windowClass->name);
    // The name must not be registered yet, since emplace leaves an existing entry as it is.
    // RegisterClassA checks this under the same lock.
    classes_.emplace(key, std::move(windowClass));
    return static_cast<ATOM>(atom);
  }
  return 0;
}

void UserObjects::removeClass(const WindowClass& windowClass) { classes_.erase(classKey(windowClass.name)); }

std::size_t UserObjects::programClassCount() const {
  return std::count_if(classes_.begin(), classes_.end(),
                       [](const auto& entry) { return systemLibraryAt(entry.second->instance) == nullptr; });
}

Window* UserObjects::window(HWND handle) const {
  const auto found = windows_.find(key(handle));
  return found == windows_.end() ? nullptr : found->second.get();
}

Window& UserObjects::addWindow(std::shared_ptr<Window> window) {
  window->handle = reinterpret_cast<HWND>(newHandleValue());
  // The reference is taken before the pointer moves into the table. It stays good when the table
  // grows, because the Window itself does not move.
  Window& added = *window;
  windows_.emplace(key(added.handle), std::move(window));
  return added;
}

void UserObjects::removeWindow(HWND handle) { windows_.erase(key(handle)); }

// Copies handles, in no particular order, so a caller can remove windows while it goes through the
// list.
std::vector<HWND> UserObjects::windowsBelow(HWND handle) const {
  std::vector<HWND> below;
  for (const auto& entry : windows_) {
    if (entry.second->parent == handle) below.push_back(entry.second->handle);
  }
  return below;
}

HMENU UserObjects::addMenu() {
  const std::uintptr_t value = newHandleValue();
  menus_.insert(value);
  return reinterpret_cast<HMENU>(value);
}

Icon* UserObjects::icon(HICON handle) const {
  const auto found = icons_.find(key(handle));
  return found != icons_.end() ? found->second.get() : nullptr;
}

HICON UserObjects::addIcon(std::shared_ptr<Icon> icon) {
  const std::uintptr_t value = newHandleValue();
  icons_.emplace(value, std::move(icon));
  return reinterpret_cast<HICON>(value);
}

// Handle values are not reused soon, so that a destroyed window's or menu's handle is
// recognised as invalid instead of reaching a newer object.
std::uintptr_t UserObjects::newHandleValue() {
  std::uintptr_t value = nextHandle_;
  // A value must be free in all three tables. Steps of 4 from kFirstHandle land exactly on
  // kLastHandle, so the equality test catches the end: after 0x3FFFFFFC comes 0x10020.
  while (windows_.count(value) != 0 || menus_.count(value) != 0 || icons_.count(value) != 0) {
    value = value == kLastHandle ? kFirstHandle : value + 4;
  }
  // Moves on even if the object is removed at once: the desktop gets 0x10020, the next object
  // 0x10024, and the one after that 0x10028.
  nextHandle_ = value == kLastHandle ? kFirstHandle : value + 4;
  return value;
}

}  // namespace win32::user32

namespace win32::seam {

// Not to be called with the objects' lock held, as std::mutex cannot be locked twice by one
// thread; the same goes for the two counts below.
std::size_t liveWindows() {
  auto& objects = win32::user32::userObjects();
  std::lock_guard lock(objects.mutex);
  return objects.windowCount();
}

std::size_t liveMenus() {
  auto& objects = win32::user32::userObjects();
  std::lock_guard lock(objects.mutex);
  return objects.menuCount();
}

std::size_t registeredWindowClasses() {
  auto& objects = win32::user32::userObjects();
  std::lock_guard lock(objects.mutex);
  return objects.programClassCount();
}

}  // namespace win32::seam
