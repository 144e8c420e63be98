// A reference of the plug-in's own on a host object for the length of a scope. Work that
// yields to the host, where program code may drop the program's last reference, holds
// one so the object it works on stays alive.
#pragma once

#include "rb/plugin.h"

class ObjectHold {
 public:
  explicit ObjectHold(REALobject object) : object_(object) { REALLockObject(object_); }
  ~ObjectHold() { REALUnlockObject(object_); }
  ObjectHold(const ObjectHold&) = delete;
  ObjectHold& operator=(const ObjectHold&) = delete;

 private:
  REALobject object_;
};
