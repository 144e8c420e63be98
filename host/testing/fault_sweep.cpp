#include "fault_sweep.h"

#include <allocation_faults.h>
#include <win32_test_control.h>

#include <iostream>
#include <sstream>
#include <stdexcept>

#include "plugin_test.h"

namespace rbhost::testing {

namespace {

constexpr FaultKind kHarnessKinds[] = {FaultKind::HostEntry, FaultKind::HostAllocation, FaultKind::GlobalAlloc,
                                       FaultKind::Win32Call, FaultKind::ShortWrite};

// A sweep that runs this often at one kind has lost its way (an operation that is not
// the same every run).
constexpr unsigned kMostPointsOfAKind = 100000;

// The failure control of one of the harness's own kinds in that host.
FaultControl HarnessControl(Host& host, FaultKind kind) {
  switch (kind) {
    case FaultKind::HostEntry:
      return {[&host](unsigned n) { host.failAnyEntry(static_cast<int>(n)); },
              [&host] { return host.anyEntryFailed(); }};
    case FaultKind::HostAllocation:
      return {[](unsigned n) { kzv::faults::failAllocation(n); }, kzv::faults::allocationFailed};
    case FaultKind::GlobalAlloc:
      return {win32test::failGlobalAllocCall, [] { return !win32test::globalAllocFailurePending(); }};
    case FaultKind::Win32Call: return {[](unsigned n) { win32test::failAnyCall(n); }, win32test::callFailed};
    case FaultKind::ShortWrite: return {win32test::shortWrite, win32test::shortWriteMade};
    case FaultKind::Own: break;
  }
  throw std::logic_error("no harness control for this kind");
}

// Every run accounts for its answer; one that reached no failure point had nothing to
// excuse an answer short of the whole one.
void ExpectAnswerOfRun(const SweepAnswer& answer, bool hit) {
  if (answer.parts() == 0) {
    ADD_FAILURE() << "the operation reported no part of its answer";
  } else if (!hit && !answer.whole()) {
    ADD_FAILURE() << "the run reached no failure point, yet its answer was not whole:" << answer.missing();
  }
}

}  // namespace

const char* FaultKindName(FaultKind kind) {
  switch (kind) {
    case FaultKind::HostEntry: return "host entry";
    case FaultKind::HostAllocation: return "host allocation";
    case FaultKind::GlobalAlloc: return "GlobalAlloc";
    case FaultKind::Win32Call: return "Win32 call";
    case FaultKind::ShortWrite: return "short write";
    case FaultKind::Own: return "own failure point";
  }
  return "?";
}

void SweepPoint::settle() const {
  if (settled_) return;
  settledHit_ = hit();
  settled_ = true;
  control_.arm(0);
}

bool SweepPoint::hit() const { return settled_ ? settledHit_ : control_.reached(); }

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

unsigned PluginTest::SweepPoints(const std::string& name, FaultKind kind, const std::string& kindName,
                                 const std::function<FaultControl(Host&)>& controlOf,
                                 const SweepOperation& operation, const std::function<void()>& prepare) {
  unsigned reached = 0;
  for (unsigned n = 1; n <= kMostPointsOfAKind; ++n) {
    Restart(version_);
    SCOPED_TRACE(name + ": " + kindName + " point " + std::to_string(n));
    if (prepare) prepare();
    const FaultControl control = controlOf(host());
    const SweepPoint point(kind, kindName, n, control);
    control.arm(n);
    bool answered = false;
    SweepAnswer answer;
    try {
      answer = operation(host(), point);
      answered = true;
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
    const bool hit = point.hit();
    control.arm(0);
    if (answered) ExpectAnswerOfRun(answer, hit);
    ExpectNothingLeaked();
    if (::testing::Test::HasFailure() || !hit) break;
    ++reached;
  }
  return reached;
}

SweepCounts PluginTest::Sweep(const std::string& name, const SweepOperation& operation,
                              const std::function<void()>& prepare) {
  SweepCounts counts;
  for (FaultKind kind : kHarnessKinds) {
    const auto control = [kind](Host& host) { return HarnessControl(host, kind); };
    counts.points[kind] = SweepPoints(name, kind, FaultKindName(kind), control, operation, prepare);
  }
  Restart(version_);
  std::cout << "[ sweep    ] " << name << ": " << counts.describe() << "\n";
  EXPECT_GT(counts.total(), 0u) << name << ": the sweep reached no failure point";
  return counts;
}

unsigned PluginTest::Sweep(const std::string& name, const std::string& kind, const FaultControl& control,
                           const SweepOperation& operation, const std::function<void()>& prepare) {
  const unsigned reached =
      SweepPoints(name, FaultKind::Own, kind, [&control](Host&) { return control; }, operation, prepare);
  Restart(version_);
  std::cout << "[ sweep    ] " << name << ": " << reached << " " << kind << "\n";
  EXPECT_GT(reached, 0u) << name << ": the sweep reached no " << kind;
  return reached;
}

}  // namespace rbhost::testing
