// Fault sweeps, as SQLite tests its allocations: an operation (a few calls by declared
// names) runs again and again in a fresh host, each time with one more failure point
// failed -- the 1st, 2nd, 3rd ... host entry call, host allocation, GlobalAlloc call,
// failable Win32 call and WriteFile cut short -- until it completes without reaching the
// point. After every run nothing may
// be left alive or open (objects, strings, memoryblocks, GlobalAlloc blocks, handles) and
// the host must have recorded no fault; the operation itself checks that its result is
// sound: the declared failure value or a correct answer, never a half-made object
// reported as success.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "rbhost/host.h"

namespace rbhost::testing {

enum class FaultKind {
  HostEntry,       // the n-th entry call of any kind answers its failure value
  HostAllocation,  // the n-th allocation the host or the substitute makes for the plug-in fails
  GlobalAlloc,     // the n-th GlobalAlloc or GlobalReAlloc fails
  Win32Call,       // the n-th failable Win32 call fails
  ShortWrite,      // the n-th WriteFile writes only half of what it is given
};

const char* FaultKindName(FaultKind kind);

// The failure point of one run, as the operation sees it.
class SweepPoint {
 public:
  SweepPoint(Host& host, FaultKind kind, unsigned n) : host_(host), kind_(kind), n_(n) {}
  FaultKind kind() const { return kind_; }
  unsigned n() const { return n_; }
  // Whether the point has been reached (and failed) so far in this run; an operation
  // that got a success must have got a correct one, failed or not.
  bool hit() const;
  // Takes back the failure when it has not been reached yet, so that the operation can
  // read the system back as it is; hit() then answers what it answered here.
  void settle() const;

 private:
  Host& host_;
  FaultKind kind_;
  unsigned n_;
  mutable bool settled_ = false;
  mutable bool settledHit_ = false;
};

using SweepOperation = std::function<void(Host& host, const SweepPoint& point)>;

// How many failure points of each kind a sweep reached.
struct SweepCounts {
  std::map<FaultKind, unsigned> points;
  unsigned total() const;
  std::string describe() const;
};

}  // namespace rbhost::testing
