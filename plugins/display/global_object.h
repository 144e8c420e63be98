// Objects of the plug-in's own classes live in GlobalAlloc blocks: made in place there and
// destroyed through their virtual destructor before the block is freed.
#pragma once

#include <windows.h>

#include <new>
#include <utility>

template <typename T, typename... Args>
T* NewGlobalObject(Args&&... args) {
  void* block = GlobalAlloc(GPTR, sizeof(T));
  if (block == nullptr) return nullptr;
  return new (block) T(std::forward<Args>(args)...);
}

template <typename T>
void DeleteGlobalObject(T* object) {
  if (object == nullptr) return;
  object->~T();
  GlobalFree(object);
}
