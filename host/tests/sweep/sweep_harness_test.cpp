// The sweep harness's judgement of runs: a run that met its failure point may answer a
// failure value, the run that reached no point must answer the whole result, and every
// run must account for its answer. The operations here fail through the harness's kernel32
// kind (GlobalAlloc) and through a failable service of the test's own; the probe plug-in
// the fixture loads is left alone.
#include <gtest/gtest-spi.h>
#include <plugin_test.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

using rbhost::Host;
using rbhost::testing::SweepAnswer;
using rbhost::testing::SweepOperation;
using rbhost::testing::SweepPoint;

// A service of the test's own whose n-th call from arming fails.
class Service {
 public:
  void arm(unsigned n) {
    armed_ = n;
    calls_ = 0;
    failed_ = false;
  }
  bool reached() const { return failed_; }
  bool call() {
    if (armed_ == 0 || ++calls_ != armed_) return true;
    failed_ = true;
    return false;
  }

 private:
  unsigned armed_ = 0, calls_ = 0;
  bool failed_ = false;
};

class SweepHarnessTest : public rbhost::testing::PluginTest {
 protected:
  SweepHarnessTest() : PluginTest("FrameworkProbePlugin") {}

  // The failures that `sweep` reports, caught instead of failing this test.
  template <typename Sweep>
  static std::vector<std::string> FailuresOf(const Sweep& sweep) {
    ::testing::TestPartResultArray results;
    {
      const ::testing::ScopedFakeTestPartResultReporter reporter(
          ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
      sweep();
    }
    std::vector<std::string> messages;
    for (int i = 0; i < results.size(); ++i) messages.push_back(results.GetTestPartResult(i).message());
    return messages;
  }

  // Each failure says one of `expected`, and each of `expected` is said.
  static void ExpectFailures(const std::vector<std::string>& failures, const std::vector<std::string>& expected) {
    for (const std::string& failure : failures) {
      bool foreseen = false;
      for (const std::string& text : expected) foreseen = foreseen || failure.find(text) != std::string::npos;
      EXPECT_TRUE(foreseen) << failure;
    }
    for (const std::string& text : expected) {
      bool said = false;
      for (const std::string& failure : failures) said = said || failure.find(text) != std::string::npos;
      EXPECT_TRUE(said) << "no failure says: " << text;
    }
  }

  Service service_;
};

constexpr char kNotWhole[] = "the run reached no failure point, yet its answer was not whole";
constexpr char kNoReport[] = "the operation reported no part of its answer";
constexpr char kNoPoint[] = "the sweep reached no service call";

TEST_F(SweepHarnessTest, RunsOfAKindOfTheSuite) {
  const struct {
    const char* name;
    SweepOperation operation;
    std::vector<std::string> failures;  // what the sweep reports, none when it passes
    unsigned points;                    // reached, when it passes
  } cases[] = {
      {"sound: a failure value only where the call failed",
       [&](Host&, const SweepPoint&) {
         SweepAnswer answer;
         answer.part("first", service_.call());
         answer.part("second", service_.call());
         return answer;
       },
       {}, 2},
      {"whole even where a call failed: a retry",
       [&](Host&, const SweepPoint&) {
         SweepAnswer answer;
         answer.part("retried", service_.call() || service_.call());
         return answer;
       },
       {}, 1},
      {"broken: the second call's answer is always its failure value",
       [&](Host&, const SweepPoint&) {
         SweepAnswer answer;
         answer.part("first", service_.call());
         service_.call();
         answer.part("second", false);
         return answer;
       },
       {std::string(kNotWhole) + ":\n  second"}, 0},
      {"a value short of the whole one without a failure",
       [&](Host&, const SweepPoint&) {
         SweepAnswer answer;
         const int value = service_.call() ? 7 : 0;
         answer.part("the value", value, 8);
         return answer;
       },
       {"the value: 7 where the whole answer is 8"}, 0},
      {"silent: nothing reported",
       [&](Host&, const SweepPoint&) {
         service_.call();
         return SweepAnswer();
       },
       {kNoReport}, 0},
      {"broken, and settled before the call: judged as a run that reached no point",
       [&](Host&, const SweepPoint& point) {
         point.settle();
         service_.call();
         SweepAnswer answer;
         answer.part("after settling", false);
         return answer;
       },
       {std::string(kNotWhole) + ":\n  after settling", kNoPoint}, 0},
  };
  const rbhost::testing::FaultControl control{[&](unsigned n) { service_.arm(n); }, [&] { return service_.reached(); }};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    unsigned points = 0;
    ExpectFailures(FailuresOf([&] { points = Sweep(c.name, "service call", control, c.operation); }), c.failures);
    if (c.failures.empty()) {
      EXPECT_EQ(points, c.points);
    }
  }
}

TEST_F(SweepHarnessTest, RunsOfTheHarnessKinds) {
  // One GlobalAlloc call, and no other failure point.
  const auto allocate = [](bool broken) {
    return [broken](Host&, const SweepPoint& point) {
      SweepAnswer answer;
      const HGLOBAL block = GlobalAlloc(GMEM_FIXED, 16);
      EXPECT_TRUE(block != nullptr || point.kindName() == "kernel32 call");
      answer.part("the block", block != nullptr && !broken);
      GlobalFree(block);
      return answer;
    };
  };
  rbhost::testing::SweepCounts counts;
  ExpectFailures(FailuresOf([&] { counts = Sweep("one allocation", allocate(false)); }), {});
  EXPECT_EQ(counts.describe(), "1 kernel32 call");
  EXPECT_EQ(counts.ofCall("GlobalAlloc"), 1u);
  // The host's kinds, then one per library of each substitute's list and one per variant.
  std::vector<std::string> kinds;
  for (const auto& kind : counts.kinds) kinds.push_back(kind.first);
  EXPECT_EQ(kinds, (std::vector<std::string>{"host entry", "host allocation", "kernel32 call", "user32 call",
                                             "shell32 call", "gdi32 call", "comctl32 call", "wsock32 call",
                                             "advapi32 call", "winmm call", "display call", "short write",
                                             "broken listing", "QuickTime call"}));
  // The broken one fails at the run of every kind that reached no point.
  const std::vector<std::string> failures = FailuresOf([&] { Sweep("one allocation, broken", allocate(true)); });
  ExpectFailures(failures, {std::string(kNotWhole) + ":\n  the block"});
  EXPECT_EQ(failures.size(), kinds.size());
}

}  // namespace
