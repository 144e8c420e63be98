// The host's object and string lifetimes when plug-in code misbehaves around them.
#include <plugin_test.h>

#include <gtest/gtest.h>

namespace {

using rbhost::Host;
using rbhost::ObjectRef;
using rbhost::Value;

// Holds a plain Host instead of deriving from PluginTest: two of the tests cause faults on
// purpose, and PluginTest's TearDown fails on any fault.
class LifetimeTest : public ::testing::Test {
 protected:
  void SetUp() override { host_.load(rbhost::testing::PluginPath("LifetimeProbePlugin")); }

  // Drops a new LifetimeKZV whose destructor does `what`.
  void DropObjectWhoseDestructor(int32_t what) {
    ObjectRef object = host_.newObject("LifetimeKZV");
    host_.set(object, "DestructorDoes", Value(what));
    // Gives up the reference here, so that the destructor has run by the time the caller looks at
    // the host.
    object.reset();
  }

  Host host_;
};

TEST_F(LifetimeTest, DestructorLockingItsObjectDoesNotDestroyItAgain) {
  // 1 makes the destructor lock and unlock its own object; that unlock must not count as the last
  // release and start a second destruction.
  DropObjectWhoseDestructor(1);
  EXPECT_EQ(host_.liveObjects(), 0u);
  EXPECT_TRUE(host_.faults().empty()) << host_.faults().front();
}

TEST_F(LifetimeTest, EventRaisedWithTheDyingObjectAsSender) {
  ObjectRef object = host_.newObject("LifetimeKZV");
  host_.set(object, "DestructorDoes", Value(int32_t{2}));
  int raised = 0;
  host_.setEventHandler(object, "Dying", [&](std::vector<Value>&) {
    // Counted, not flagged, so that a second run of the destructor would show as 2.
    ++raised;
    return Value();
  });
  object.reset();
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(host_.liveObjects(), 0u);
  EXPECT_TRUE(host_.faults().empty()) << host_.faults().front();
}

TEST_F(LifetimeTest, ReferenceStillHeldAfterDestructionIsReported) {
  // 3 makes the destructor take a reference it never gives back. The object is destroyed all the
  // same, and the host reports it once.
  DropObjectWhoseDestructor(3);
  EXPECT_EQ(host_.liveObjects(), 0u);
  ASSERT_EQ(host_.faults().size(), 1u);
  EXPECT_EQ(host_.faults()[0], "a LifetimeKZV was destroyed while 1 reference(s) to it were still held");
}

TEST_F(LifetimeTest, UnlockingAStringWhoseCountIsZeroIsAFault) {
  rbhost::StringRef s = host_.string("text");
  // 16 is the byte offset in the string's memory where the plug-in writes the zero, so it has to
  // match where the host keeps the count.
  host_.callGlobal("UnlockZeroCount", {Value(s), Value(int32_t{16})});
  // The refused unlock frees nothing, so the string still counts as alive.
  EXPECT_EQ(host_.liveStrings(), 1u);
  ASSERT_FALSE(host_.faults().empty());
  EXPECT_EQ(host_.faults()[0], "unlock of a string whose count is 0");
  s.release();  // its count is gone; the host frees it when it ends
}

}  // namespace
