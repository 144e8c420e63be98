#include "fault_sweep.h"

#include <allocation_faults.h>
#include <win32_test_control.h>

#include <iostream>
#include <sstream>

#include "plugin_test.h"

namespace rbhost::testing {

namespace {

constexpr FaultKind kKinds[] = {FaultKind::HostEntry, FaultKind::HostAllocation, FaultKind::GlobalAlloc,
                                FaultKind::Win32Call, FaultKind::ShortWrite};

// A sweep that runs this often at one kind has lost its way (an operation that is not
// the same every run).
constexpr unsigned kMostPointsOfAKind = 100000;

void Arm(Host& host, FaultKind kind, unsigned n) {
  switch (kind) {
    case FaultKind::HostEntry: host.failAnyEntry(static_cast<int>(n)); break;
    case FaultKind::HostAllocation: kzv::faults::failAllocation(n); break;
    case FaultKind::GlobalAlloc: win32test::failGlobalAllocCall(n); break;
    case FaultKind::Win32Call: win32test::failAnyCall(n); break;
    case FaultKind::ShortWrite: win32test::shortWrite(n); break;
  }
}

void Disarm(Host& host) {
  host.failAnyEntry(0);
  kzv::faults::failAllocation(0);
  win32test::failGlobalAllocCall(0);
  win32test::failAnyCall(0);
  win32test::shortWrite(0);
}

}  // namespace

const char* FaultKindName(FaultKind kind) {
  switch (kind) {
    case FaultKind::HostEntry: return "host entry";
    case FaultKind::HostAllocation: return "host allocation";
    case FaultKind::GlobalAlloc: return "GlobalAlloc";
    case FaultKind::Win32Call: return "Win32 call";
    case FaultKind::ShortWrite: return "short write";
  }
  return "?";
}

void SweepPoint::settle() const {
  if (settled_) return;
  settledHit_ = hit();
  settled_ = true;
  Disarm(host_);
}

bool SweepPoint::hit() const {
  if (settled_) return settledHit_;
  switch (kind_) {
    case FaultKind::HostEntry: return host_.anyEntryFailed();
    case FaultKind::HostAllocation: return kzv::faults::allocationFailed();
    case FaultKind::GlobalAlloc: return !win32test::globalAllocFailurePending();
    case FaultKind::Win32Call: return win32test::callFailed();
    case FaultKind::ShortWrite: return win32test::shortWriteMade();
  }
  return false;
}

unsigned SweepCounts::total() const {
  unsigned sum = 0;
  for (const auto& entry : points) sum += entry.second;
  return sum;
}

std::string SweepCounts::describe() const {
  std::ostringstream out;
  const char* separator = "";
  for (const auto& entry : points) {
    out << separator << entry.second << " " << FaultKindName(entry.first);
    separator = ", ";
  }
  return out.str();
}

SweepCounts PluginTest::Sweep(const std::string& name, const SweepOperation& operation) {
  SweepCounts counts;
  for (FaultKind kind : kKinds) {
    unsigned reached = 0;
    for (unsigned n = 1; n <= kMostPointsOfAKind; ++n) {
      Restart(version_);
      SCOPED_TRACE(name + ": " + FaultKindName(kind) + " point " + std::to_string(n));
      const SweepPoint point(host(), kind, n);
      Arm(host(), kind, n);
      try {
        operation(host(), point);
      } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
      }
      const bool hit = point.hit();
      Disarm(host());
      ExpectNothingLeaked();
      if (::testing::Test::HasFailure()) break;
      if (!hit) break;
      ++reached;
    }
    counts.points[kind] = reached;
  }
  Restart(version_);
  std::cout << "[ sweep    ] " << name << ": " << counts.describe() << "\n";
  EXPECT_GT(counts.total(), 0u) << name << ": the sweep reached no failure point";
  return counts;
}

}  // namespace rbhost::testing
