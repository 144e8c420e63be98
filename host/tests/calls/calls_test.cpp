// Calls by declaration: one Double-to-Integer rule wherever an Integer is declared, fields
// at any offset, a long frame, calls the plug-in re-enters, look-ups that follow
// later registrations, prepared methods, and calls that allocate nothing in the host.
#include <allocation_faults.h>
#include <kzv/temp_tree.h>
#include <plugin_test.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

using rbhost::HostError;
using rbhost::ObjectRef;
using rbhost::Value;

// What the tests expect for NaN and for a double whose whole part does not fit into 32 bits.
constexpr int32_t kIntegerMin = std::numeric_limits<int32_t>::min();

class CallsTest : public rbhost::testing::PluginTest {
 protected:
  CallsTest() : PluginTest("CallProbePlugin") {}

  // Adds another deliverable to the running host, beside the CallProbePlugin that SetUp loaded.
  void Load(const std::string& plugin) { host().load(rbhost::testing::PluginPath(plugin)); }
};

TEST_F(CallsTest, DoubleWhereAnIntegerIsDeclared) {
  struct Case {
    double given;
    int32_t expected;
  };
  // The fraction is dropped before the range matters: 2147483647.9 becomes 2147483647 and fits,
  // -2147483648.9 becomes the minimum itself, and -2147483649.0 is out of range, which gives that
  // same minimum.
  const Case cases[] = {
      {3000000000.0, kIntegerMin}, {-3e9, kIntegerMin},   {std::nan(""), kIntegerMin},
      {1.9, 1},                    {-1.9, -1},            {2147483647.9, 2147483647},
      {-2147483648.9, kIntegerMin}, {-2147483649.0, kIntegerMin},
  };
  ObjectRef probe = host().newObject("CallProbeKZV");
  double answer = 0;
  // The handler captures answer by reference, so each case changes the event's result without
  // installing a new handler.
  host().setEventHandler(probe, "Ask", [&](std::vector<Value>&) { return Value(answer); });
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "given " << c.given);
    EXPECT_EQ(host().call(probe, "Echo", {c.given}).integer(), c.expected) << "parameter";
    // Count and OddCount are fields the host writes itself, OddCount at offset 13, while Amount
    // and Level go through the plug-in's setters; both routes must convert alike.
    for (const char* property : {"Count", "OddCount", "Amount", "Level"}) {
      host().set(probe, property, c.given);
      EXPECT_EQ(host().get(probe, property).integer(), c.expected) << property;
    }
    // The plug-in copies the field's bytes out itself, so an error the host made both in writing
    // and in reading would still show.
    EXPECT_EQ(host().call(probe, "OddCountSeenByPlugin").integer(), c.expected);
    std::vector<Value> args{c.given};
    host().callGlobal("Halve", args);
    // The conversion comes before the division: 1.9 arrives as 1 and comes back as 0, and the
    // minimum comes back as -1073741824.
    EXPECT_EQ(args[0].integer(), c.expected / 2) << "byref parameter";
    answer = c.given;
    EXPECT_EQ(host().call(probe, "RaiseAsk", {0}).integer(), c.expected) << "event result";
  }
}

TEST_F(CallsTest, HandleFieldAtAnUnalignedOffset) {
  ObjectRef probe = host().newObject("CallProbeKZV");
  host().set(probe, "OddLabel", Value(host().string("first")));
  EXPECT_EQ(host().get(probe, "OddLabel").text(), "first");
  host().set(probe, "OddLabel", Value(host().string("second")));  // releases the first
  EXPECT_EQ(host().get(probe, "OddLabel").text(), "second");
  // Only the second label is left, held by the field. The plug-in's Destroy unlocks it when probe
  // goes out of scope, before TearDown counts strings.
  EXPECT_EQ(host().liveStrings(), 1u);
}

TEST_F(CallsTest, SeventeenArguments) {
  ObjectRef probe = host().newObject("CallProbeKZV");
  std::vector<Value> args;
  for (int32_t i = 1; i <= 17; ++i) args.emplace_back(i);
  EXPECT_EQ(host().call(probe, "Sum", args).integer(), 153);
  args.back() = Value(17.9);
  EXPECT_EQ(host().call(probe, "Sum", args).integer(), 153);
  args.pop_back();
  EXPECT_THROW(host().call(probe, "Sum", args), HostError);
}

TEST_F(CallsTest, HandlerReentersTheCallItRunsIn) {
  ObjectRef probe = host().newObject("CallProbeKZV");
  rbhost::PreparedMethod raise = host().prepare(probe, "RaiseAsk", {0});
  bool prepared = false;
  // Each handler run raises the event again with x - 1 until x is 0, so 4 gives 4 + 3 + 2 + 1 + 0
  // = 10. The outer calls are still running meanwhile, so an inner call that overwrote their
  // frames or results would spoil the sum. The first round goes by name, the second through the
  // prepared method.
  host().setEventHandler(probe, "Ask", [&](std::vector<Value>& args) {
    const int32_t x = args.at(0).integer();
    if (x <= 0) return Value(int32_t{0});
    const Value inner = prepared ? host().call(raise, probe, {x - 1}) : host().call(probe, "RaiseAsk", {x - 1});
    return Value(x + inner.integer());
  });
  EXPECT_EQ(host().call(probe, "RaiseAsk", {4}).integer(), 10);
  prepared = true;
  EXPECT_EQ(host().call(raise, probe, {4}).integer(), 10);
}

TEST_F(CallsTest, LookUpsFollowLaterRegistrations) {
  // Asked for before any plug-in has them, and found once one registered them.
  EXPECT_THROW(host().callGlobal("VersionSeen"), HostError);
  kzv::TempTree tree;
  Value folder(host().folderItem(tree.path()));
  EXPECT_THROW(host().call(folder, "CalculateDirectorySizeKZV", {true, 0}), HostError);
  rbhost::PreparedMethod halve = host().prepareGlobal("Halve", {0});

  Load("FrameworkProbePlugin");
  Load("KZVDirectorySizePlugin");
  EXPECT_EQ(host().callGlobal("VersionSeen").number(), 5.9);
  EXPECT_TRUE(host().isA(host().call(folder, "CalculateDirectorySizeKZV", {true, 0}).object(), "DirectorySizeKZV"));
  std::vector<Value> args{int32_t{8}};
  host().callGlobal(halve, args);  // prepared before the global methods were moved
  EXPECT_EQ(args[0].integer(), 4);
}

TEST_F(CallsTest, PreparedMethods) {
  ObjectRef probe = host().newObject("CallProbeKZV");
  ObjectRef other = host().newObject("CallProbeKZV");
  rbhost::PreparedMethod echo = host().prepare(probe, "Echo", {0});
  EXPECT_EQ(host().call(echo, probe, {5}).integer(), 5);
  // A method prepared with one object serves another of the same class.
  EXPECT_EQ(host().call(echo, other, {6}).integer(), 6);
  EXPECT_EQ(host().call(echo, other, {6.5}).integer(), 6);
  // Preparing does not switch off the checks: a missing argument, an object of another class, a
  // call as a global method and an empty PreparedMethod are each refused.
  EXPECT_THROW(host().call(echo, probe, {}), HostError);
  EXPECT_THROW(host().call(echo, Value(host().folderItem("/")), {5}), HostError);
  EXPECT_THROW(host().callGlobal(echo, {5}), HostError);
  EXPECT_THROW(host().call(rbhost::PreparedMethod(), probe, {5}), HostError);
  EXPECT_THROW(host().prepare(probe, "Floor"), HostError);  // a setter alone
  // Floor and Level share the plug-in's SetLevel, so what is assigned to one is read back through
  // the other.
  host().set(probe, "Floor", int32_t{3});
  EXPECT_EQ(host().get(probe, "Level").integer(), 3);

  rbhost::PreparedMethod halve = host().prepareGlobal("Halve", {0});
  std::vector<Value> args{int32_t{10}};
  host().callGlobal(halve, args);
  EXPECT_EQ(args[0].integer(), 5);
  // The reverse of the global call above: a prepared global method does not accept an object to be
  // called on.
  EXPECT_THROW(host().call(halve, probe, args), HostError);
}

TEST_F(CallsTest, RepeatedCallsAllocateNothingInTheHost) {
  ObjectRef probe = host().newObject("CallProbeKZV");
  // The values and argument vectors are made once, ahead of the counting, so that the lambda only
  // reuses them.
  Value target(probe);
  rbhost::PreparedMethod echo = host().prepare(target, "Echo", {0});
  std::vector<Value> args{int32_t{1}};
  // Each call writes its result back here, so the value runs 64, 32, 16 and so on down to 0 and
  // stays there.
  std::vector<Value> halved{int32_t{64}};
  auto calls = [&] {
    host().call(target, "Echo", args);
    host().call(echo, target, args);
    host().callGlobal("Halve", halved);
    host().set(target, "Amount", int32_t{3});
    host().get(target, "Amount");
    host().set(target, "Level", int32_t{4});
    host().get(target, "Level");
    host().set(target, "Count", int32_t{5});
  };
  calls();  // the first calls prepare what later ones reuse
  kzv::faults::failAllocation(0);
  {
    kzv::faults::FaultWindow counting;  // counts the host's own work too
    for (int i = 0; i < 10; ++i) calls();
  }
  // The inner scope has ended the window by now, so the expectation's own work is not counted.
  EXPECT_EQ(kzv::faults::countedAllocations(), 0u);
}

}  // namespace
