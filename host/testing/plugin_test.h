// Support for suites that drive plug-ins through the substitute host.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "fault_sweep.h"
#include "rbhost/host.h"

namespace rbhost::testing {

// The built plug-in of that name: NAME.so in KZV_PLUGIN_DIR, else in
// KZV_TEST_PLUGIN_DIR (plug-ins made only for tests).
std::string PluginPath(const std::string& name);

// A fresh host with the named plug-in loaded; TearDown checks that the test left no
// object or string alive and released nothing twice. Tests keep their values in scopes
// that end before TearDown, or reset them.
class PluginTest : public ::testing::Test {
 protected:
  PluginTest(std::string plugin, double version = 5.9) : plugin_(std::move(plugin)), version_(version) {}

  void SetUp() override;
  void TearDown() override;

  // Starts again with another host version; `beforeLoad` prepares the new host (removes
  // an entry, say) before the plug-in starts.
  void Restart(double version, const std::function<void(Host&)>& beforeLoad = {});

  Host& host() { return *host_; }

  // Runs `operation` with each failure point of the harness's kinds in turn (fault_sweep.h):
  // the host's, and every kind of the substitutes' failure points, from their lists. Prints
  // how many of each kind it reached; the test fails when it reached none. The host is fresh
  // for every run and for the test's code after the sweep; `prepare`, when given, sets up
  // each run's world before its point is armed.
  SweepCounts Sweep(const std::string& name, const SweepOperation& operation,
                    const std::function<void()>& prepare = {});
  // The same over the points of one failure kind the suite controls itself (a library's
  // own failure control), named `kind` in what it prints; answers how many it reached.
  unsigned Sweep(const std::string& name, const std::string& kind, const FaultControl& control,
                 const SweepOperation& operation, const std::function<void()>& prepare = {});
  // No host object or string alive, no fault, no GlobalAlloc block, system handle, window,
  // menu, window class, GDI object or icon left beyond what the test started with.
  void ExpectNothingLeaked();

 private:
  // The runs of one kind, the n-th point failed for n = 1, 2, ... until a run does not
  // reach it; answers how many points the runs reached, and counts in `calls` (when given)
  // the calls that failed.
  unsigned SweepPoints(const std::string& name, FaultKind kind, const std::string& kindName,
                       const std::function<FaultControl(Host&)>& controlOf, const SweepOperation& operation,
                       const std::function<void()>& prepare, std::map<std::string, unsigned>* calls);

  std::string plugin_;
  double version_;
  std::unique_ptr<Host> host_;
  size_t globalBlocksAtStart_ = 0;
  size_t handlesAtStart_ = 0;
  size_t windowsAtStart_ = 0;
  size_t menusAtStart_ = 0;
  size_t windowClassesAtStart_ = 0;
  size_t gdiObjectsAtStart_ = 0;
  size_t iconsAtStart_ = 0;
};

}  // namespace rbhost::testing
