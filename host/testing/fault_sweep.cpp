#include "fault_sweep.h"

#include <allocation_faults.h>
#include <quicktime_test_control.h>
#include <win32_test_control.h>

#include <algorithm>
#include <iostream>
#include <sstream>

#include "plugin_test.h"

namespace rbhost::testing {

namespace {

// A sweep that runs this often at one kind has lost its way (an operation that is not
// the same every run).
constexpr unsigned kMostPointsOfAKind = 100000;

// A substitute's failure points, as its test controls give them.
struct Substitute {
  FaultKind kind;
  std::vector<substitute::FaultPoint> (*points)();
  void (*failAnyCall)(unsigned n, const substitute::Failure& failure, const std::string& kind);
  bool (*callFailed)();
  std::string (*failedCall)();
};

const Substitute kSubstitutes[] = {
    {FaultKind::Win32Call, win32test::faultPoints, win32test::failAnyCall, win32test::callFailed,
     win32test::failedCall},
    {FaultKind::QuickTimeCall, qttest::faultPoints, qttest::failAnyCall, qttest::callFailed, qttest::failedCall},
};

// One kind a sweep walks: its points, named as it prints them, and how they are failed in
// a host.
struct SweepKind {
  FaultKind kind;
  std::string name;
  std::function<FaultControl(Host&)> controlOf;
};

void AddOnce(std::vector<std::string>& names, const char* name) {
  if (name != nullptr && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

// The kinds of a substitute's points, from its list: one per library and one per variant,
// in the order they first come.
void AddKindsOf(const Substitute& substitute, std::vector<SweepKind>& kinds) {
  std::vector<std::string> libraries, variants;
  for (const substitute::FaultPoint& point : substitute.points()) {
    if (!point.swept) continue;
    AddOnce(libraries, point.library);
    AddOnce(variants, point.variant);
  }
  const auto add = [&](const std::string& kind, const std::string& name) {
    const FaultControl control{[&substitute, kind](unsigned n) { substitute.failAnyCall(n, {}, kind); },
                               substitute.callFailed, substitute.failedCall};
    kinds.push_back({substitute.kind, name, [control](Host&) { return control; }});
  };
  for (const std::string& library : libraries) add(library, library + " call");
  for (const std::string& variant : variants) add(variant, variant);
}

// Every kind the harness walks: the host's, then the substitutes' from their lists.
std::vector<SweepKind> HarnessKinds() {
  std::vector<SweepKind> kinds = {
      {FaultKind::HostEntry, "host entry",
       [](Host& host) {
         return FaultControl{[&host](unsigned n) { host.failAnyEntry(static_cast<int>(n)); },
                             [&host] { return host.anyEntryFailed(); }};
       }},
      {FaultKind::HostAllocation, "host allocation",
       [](Host&) {
         return FaultControl{[](unsigned n) { kzv::faults::failAllocation(n); }, kzv::faults::allocationFailed};
       }},
  };
  for (const Substitute& substitute : kSubstitutes) AddKindsOf(substitute, kinds);
  return kinds;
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

void SweepPoint::settle() const {
  if (settled_) return;
  settledHit_ = hit();
  settled_ = true;
  control_.arm(0);
}

bool SweepPoint::hit() const { return settled_ ? settledHit_ : control_.reached(); }

unsigned SweepCounts::of(const std::string& kind) const {
  for (const auto& entry : kinds) {
    if (entry.first == kind) return entry.second;
  }
  return 0;
}

unsigned SweepCounts::ofCall(const std::string& call) const {
  const auto found = calls.find(call);
  return found == calls.end() ? 0 : found->second;
}

unsigned SweepCounts::total() const {
  unsigned sum = 0;
  for (const auto& entry : kinds) sum += entry.second;
  return sum;
}

std::string SweepCounts::describe() const {
  std::ostringstream out;
  const char* separator = "";
  for (const auto& entry : kinds) {
    if (entry.second == 0) continue;
    out << separator << entry.second << " " << entry.first;
    separator = ", ";
  }
  return total() == 0 ? "no failure point" : out.str();
}

unsigned PluginTest::SweepPoints(const std::string& name, FaultKind kind, const std::string& kindName,
                                 const std::function<FaultControl(Host&)>& controlOf,
                                 const SweepOperation& operation, const std::function<void()>& prepare,
                                 std::map<std::string, unsigned>* calls) {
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
    if (hit && calls != nullptr && control.failedCall) ++(*calls)[control.failedCall()];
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
  for (const SweepKind& kind : HarnessKinds()) {
    const unsigned reached = SweepPoints(name, kind.kind, kind.name, kind.controlOf, operation, prepare, &counts.calls);
    counts.kinds.emplace_back(kind.name, reached);
  }
  Restart(version_);
  std::cout << "[ sweep    ] " << name << ": " << counts.describe() << "\n";
  EXPECT_GT(counts.total(), 0u) << name << ": the sweep reached no failure point";
  return counts;
}

unsigned PluginTest::Sweep(const std::string& name, const std::string& kind, const FaultControl& control,
                           const SweepOperation& operation, const std::function<void()>& prepare) {
  const unsigned reached =
      SweepPoints(name, FaultKind::Own, kind, [&control](Host&) { return control; }, operation, prepare, nullptr);
  Restart(version_);
  std::cout << "[ sweep    ] " << name << ": " << reached << " " << kind << "\n";
  EXPECT_GT(reached, 0u) << name << ": the sweep reached no " << kind;
  return reached;
}

}  // namespace rbhost::testing
