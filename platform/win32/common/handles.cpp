#include "common/handles.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include <win32_seam/system.h>

#include "common/process_wide.h"


namespace {

// Values are multiples of 4 as on Windows, far below any heap address and never
// INVALID_HANDLE_VALUE.
constexpr std::uintptr_t firstHandleValue = 0x100;
constexpr std::uintptr_t lastHandleValue = 0x3FFFFFFC;
constexpr std::uintptr_t handleStep = 4;

struct HandleTable {
  std::mutex mutex;
  std::unordered_map<std::uintptr_t, std::shared_ptr<win32::HandleObject>> objects;
  std::unordered_set<std::uintptr_t> inherited;  // live handles the process started with
  std::uintptr_t next = firstHandleValue;
};

HandleTable& table() { return win32::processWide<HandleTable>(); }

}  // namespace

namespace win32 {

namespace {

// The caller must hold the table's mutex. The search begins after the value given out last, not at
// the lowest free one, which is what delays reuse; after 0x3FFFFFFC it goes on at 0x100.
std::uintptr_t insertHandle(HandleTable& handles, std::shared_ptr<HandleObject> object) {
  std::uintptr_t value = handles.next;
  while (handles.objects.count(value) != 0) {
    value = value == lastHandleValue ? firstHandleValue : value + handleStep;
  }
  handles.objects.emplace(value, std::move(object));
  handles.next = value == lastHandleValue ? firstHandleValue : value + handleStep;
  return value;
}

}  // namespace

HANDLE addHandle(std::shared_ptr<HandleObject> object) {
  HandleTable& handles = table();
  std::lock_guard lock(handles.mutex);
  return reinterpret_cast<HANDLE>(insertHandle(handles, std::move(object)));
}

HANDLE addInheritedHandle(std::shared_ptr<HandleObject> object) {
  HandleTable& handles = table();
  std::lock_guard lock(handles.mutex);
  const std::uintptr_t value = insertHandle(handles, std::move(object));
  try {
    handles.inherited.insert(value);
  } catch (...) {
    // Without this the object would stay live under a value the caller never receives.
    handles.objects.erase(value);
    throw;
  }
  return reinterpret_cast<HANDLE>(value);
}

bool isLiveHandle(HANDLE handle) {
  HandleTable& handles = table();
  std::lock_guard lock(handles.mutex);
  return handles.objects.count(reinterpret_cast<std::uintptr_t>(handle)) != 0;
}

std::shared_ptr<HandleObject> findHandle(HANDLE handle, HandleKind kind) {
  HandleTable& handles = table();
  std::lock_guard lock(handles.mutex);
  const auto found = handles.objects.find(reinterpret_cast<std::uintptr_t>(handle));
  if (found == handles.objects.end() || found->second->kind() != kind) return nullptr;
  // The copy keeps the object alive for the caller even if another thread closes the handle
  // meanwhile.
  return found->second;
}

bool closeHandle(HANDLE handle, std::initializer_list<HandleKind> kinds) {
  std::shared_ptr<HandleObject> closing;  // destroyed after the table is unlocked
  HandleTable& handles = table();
  std::lock_guard lock(handles.mutex);
  const auto found = handles.objects.find(reinterpret_cast<std::uintptr_t>(handle));
  if (found == handles.objects.end()) return false;
  // A handle of another kind stays open and untouched.
  if (std::find(kinds.begin(), kinds.end(), found->second->kind()) == kinds.end()) return false;
  // Moved out first, so that erasing the entry doesn't run the object's destructor under the lock.
  closing = std::move(found->second);
  handles.objects.erase(found);
  // Does nothing for a handle the program opened itself.
  handles.inherited.erase(reinterpret_cast<std::uintptr_t>(handle));
  return true;
}

}  // namespace win32

namespace win32::seam {

std::size_t openHandles() {
  HandleTable& handles = table();
  std::lock_guard lock(handles.mutex);
  return handles.objects.size() - handles.inherited.size();
}

}  // namespace win32::seam
