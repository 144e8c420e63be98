// The base of the native objects behind DisplayKZV and ResolutionKZV: it makes the host
// object the native object stands for. The host object owns the native object (its
// destructor destroys it), so the native object holds no reference of its own.
#pragma once

#include <rb/plugin.h>

class HostBacked {
 public:
  explicit HostBacked(const char* className) : hostObject(PluginNewInstance(className)) {}
  virtual ~HostBacked() = default;
  HostBacked(const HostBacked&) = delete;
  HostBacked& operator=(const HostBacked&) = delete;

  REALobject hostObject;  // nil when the host could not make it
};
