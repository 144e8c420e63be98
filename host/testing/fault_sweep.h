// Fault sweeps, as SQLite tests its allocations: an operation (a few calls by declared
// names) runs again and again in a fresh host, each time with one more failure point
// failed -- the 1st, 2nd, 3rd ... host entry call, host allocation, and call of each kind
// of the substitutes' failure points (one kind per library of the Win32 substitute's and of
// our QuickTime's lists, and one per variant, such as a WriteFile cut short), or a point of
// a failure control the suite has of its own -- until it completes without reaching the
// point. After every run nothing may be left alive or open (objects, strings,
// memoryblocks, GlobalAlloc blocks, handles) and the host must have recorded no fault.
// Every run reports its answer part by part (SweepAnswer); the run that reached no point
// must have answered the whole correct result, which the sweep itself checks. The
// operation checks the rest: that what it got in a run that met the point is sound -- the
// declared failure value or a correct answer, never a half-made object reported as
// success.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "rbhost/host.h"
#include "sweep_answer.h"

namespace rbhost::testing {

// Where a sweep's failure points come from.
enum class FaultKind {
  HostEntry,       // the n-th entry call of any kind answers its failure value
  HostAllocation,  // the n-th allocation the host or the substitute makes for the plug-in fails
  Win32Call,       // the n-th call of one library's failure points of the Win32 substitute, or of
                   // its points with one variant, fails
  QuickTimeCall,   // the n-th failable operation of our QuickTime fails
  Own,             // the n-th point of a failure control of the suite's own
};

// How the points of one kind are failed: `arm(n)` fails the n-th point from now on and
// `arm(0)` takes the failure back; `reached()` tells whether the armed point has failed, and
// `failedCall()`, where the kind has one, names the call it failed.
struct FaultControl {
  std::function<void(unsigned n)> arm;
  std::function<bool()> reached;
  std::function<std::string()> failedCall = {};
};

// The failure point of one run, as the operation sees it.
class SweepPoint {
 public:
  SweepPoint(FaultKind kind, std::string kindName, unsigned n, FaultControl control)
      : kind_(kind), kindName_(std::move(kindName)), n_(n), control_(std::move(control)) {}
  FaultKind kind() const { return kind_; }
  const std::string& kindName() const { return kindName_; }
  unsigned n() const { return n_; }
  // Whether the point has been reached (and failed) so far in this run; an operation
  // that got a success must have got a correct one, failed or not.
  bool hit() const;
  // Takes back the failure when it has not been reached yet, so that the operation can
  // read the system back as it is; hit() then answers what it answered here.
  void settle() const;

 private:
  FaultKind kind_;
  std::string kindName_;
  unsigned n_;
  FaultControl control_;
  mutable bool settled_ = false;
  mutable bool settledHit_ = false;
};

// One run: the operation's calls and checks, and its account of what it got.
using SweepOperation = std::function<SweepAnswer(Host& host, const SweepPoint& point)>;

// A string answer as a part of a sweep's answer: its text, nullopt for nil.
inline std::optional<std::string> TextOrNil(const Value& value) {
  return value.isNil() ? std::nullopt : std::optional<std::string>(value.text());
}

// How many failure points of each kind a sweep reached ("host entry", "host allocation",
// "kernel32 call", ..., "short write"), in the order it walked them, and how many of them
// were calls of each failable function.
struct SweepCounts {
  std::vector<std::pair<std::string, unsigned>> kinds;
  std::map<std::string, unsigned> calls;
  unsigned of(const std::string& kind) const;      // 0 for a kind it did not walk
  unsigned ofCall(const std::string& call) const;  // 0 for a call it did not fail
  unsigned total() const;
  std::string describe() const;  // the kinds that reached points
};

}  // namespace rbhost::testing
