// The one handle table of the process: files, find searches and later kinds of object.
#pragma once

#include <initializer_list>
#include <memory>

#include <windows.h>

namespace win32 {

enum class HandleKind { File, Find, RegistryKey };

// An object that a handle stands for. It is destroyed when its handle is closed and no
// call that is using it is still running.
class HandleObject {
 public:
  explicit HandleObject(HandleKind kind) : kind_(kind) {}
  virtual ~HandleObject() = default;
  HandleObject(const HandleObject&) = delete;
  HandleObject& operator=(const HandleObject&) = delete;

  HandleKind kind() const { return kind_; }

 private:
  HandleKind kind_;
};

// A new handle for the object. Handle values are not reused soon, so that a closed handle
// is recognised as invalid instead of reaching a newer object.
HANDLE addHandle(std::shared_ptr<HandleObject> object);

// A handle the process starts with (its standard input, output and error): live like any
// other, but not opened by the program, so the count of open handles leaves it out.
HANDLE addInheritedHandle(std::shared_ptr<HandleObject> object);

// Whether a handle is live, whatever its kind.
bool isLiveHandle(HANDLE handle);

// The object of a live handle of the given kind, or null.
std::shared_ptr<HandleObject> findHandle(HANDLE handle, HandleKind kind);

template <class Object>
std::shared_ptr<Object> handleObject(HANDLE handle) {
  return std::static_pointer_cast<Object>(findHandle(handle, Object::kind));
}

// Closes a handle when its object is one of `kinds`; false when it is not a live handle
// of those kinds.
bool closeHandle(HANDLE handle, std::initializer_list<HandleKind> kinds);

}  // namespace win32
