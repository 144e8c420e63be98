// The current graphics port and device, restored when the scope ends.
#pragma once

#include <qt/QuickTime.h>

class SavedPort {
 public:
  SavedPort() { GetGWorld(&port_, &device_); }
  ~SavedPort() { SetGWorld(port_, device_); }
  SavedPort(const SavedPort&) = delete;
  SavedPort& operator=(const SavedPort&) = delete;

 private:
  CGrafPtr port_ = nullptr;
  GDHandle device_ = nullptr;
};
