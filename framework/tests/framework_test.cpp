// The host binding every plug-in carries: start-up, lazily resolved entries, method
// table forms, the shared helpers. Reached through a probe plug-in and the host.
#include <windows.h>
#include <win32_test_control.h>

#include <kzv/temp_tree.h>
#include <plugin_test.h>

#include <string>
#include <vector>

namespace {

using rbhost::Host;
using rbhost::ObjectRef;
using rbhost::Value;

class FrameworkTest : public rbhost::testing::PluginTest {
 protected:
  FrameworkTest() : PluginTest("FrameworkProbePlugin") {}

  // Because `args` is a named copy, the call takes the overload that writes byref results back,
  // and those results end with this function.
  Value Global(const char* name, std::vector<Value> args = {}) { return host().callGlobal(name, args); }
  Value Text(const std::string& s) { return Value(host().string(s)); }
};

// The host chooses the record size from the version it reported, so plug-in and host must switch
// forms at the same boundary; 5.8 and 5.9 stand on either side of it. M1 would be found even with
// a wrong record size, since the first record starts at the same place. M2, M11 and M15 lie
// further along the table, where any error in the step between records has added up.
TEST_F(FrameworkTest, MethodTablesTakeTheFormOfTheHostVersion) {
  // Hosts below 5.9 read 12-byte method records; the probe class has fifteen methods.
  for (double version : {4.0, 5.0, 5.8, 5.9, 2008.0}) {
    Restart(version);
    const rbhost::ClassInfo* cls = host().registry().findClass("ProbeKZV");
    ASSERT_NE(cls, nullptr) << version;
    // Asserted, not expected, because index 13 is read next.
    ASSERT_EQ(cls->methods.size(), 15u) << version;
    EXPECT_EQ(cls->methods[13].declaration.text, "RaiseAsk(x as integer) as integer");
    ObjectRef probe = host().newObject("ProbeKZV");
    for (int i : {1, 2, 11, 15}) {
      EXPECT_EQ(host().call(probe, "M" + std::to_string(i)).integer(), i) << version;
    }
  }
}

TEST_F(FrameworkTest, StartsWithoutRegisterPluginVersion) {
  EXPECT_EQ(host().registry().plugins().front()->interfaceVersion, 9);
  // The plug-in has to meet the host with the entry already gone, so the removal is done in
  // Restart's callback and not after it. The 0 expected below is the initial value of
  // `interfaceVersion`, left as it was because nobody reported one, while the class and the eight
  // globals are still registered.
  Restart(5.9, [](Host& h) { h.removeEntry("RegisterPluginVersion"); });
  EXPECT_EQ(host().registry().plugins().front()->interfaceVersion, 0);
  EXPECT_NE(host().registry().findClass("ProbeKZV"), nullptr);
  EXPECT_EQ(host().registry().globals().size(), 8u);
}

TEST_F(FrameworkTest, HostWithoutVersionEntry) {
  // An old host: no version entry, 12-byte method records, paths left unconverted.
  Restart(5.8, [](Host& h) { h.removeEntry("REALGetRBVersion"); });
  EXPECT_EQ(Global("VersionSeen").number(), 0.0);
  EXPECT_EQ(host().call(host().newObject("ProbeKZV"), "M15").integer(), 15);
  kzv::TempTree tree;
  EXPECT_EQ(Global("PathOf", {host().folderItem(tree.path())}).text(), tree.path());
  EXPECT_EQ(host().entryCalls("REALConvertString"), 0);
}

TEST_F(FrameworkTest, FolderItemPathByHostVersion) {
  kzv::TempTree tree;
  struct Case {
    double version;
    bool failConversion;
    int conversions;
  };
  const Case cases[] = {{4.5, false, 0}, {5.0, false, 1}, {5.0, true, 1}, {5.9, false, 1}};
  for (const Case& c : cases) {
    Restart(c.version);
    if (c.failConversion) host().failEntry("REALConvertString");
    Value path = Global("PathOf", {host().folderItem(tree.path())});
    EXPECT_EQ(path.text(), tree.path()) << c.version;
    EXPECT_EQ(host().entryCalls("REALConvertString"), c.conversions) << c.version;
    EXPECT_TRUE(Global("PathOf", {Value::nil()}).isNil());
    EXPECT_TRUE(Global("PathOf", {host().folderItem("")}).isNil());
    path = Value();
    ExpectNothingLeaked();  // the unconverted path was handed over locked exactly once
  }
}

TEST_F(FrameworkTest, StringAndMemoryBlockHelpers) {
  EXPECT_TRUE(Global("FromCString", {Text("")}).isNil());
  EXPECT_TRUE(Global("FromBytes", {Text("abc"), 0}).isNil());
  EXPECT_TRUE(Global("FromBytes", {Text("abc"), -1}).isNil());
  // Text makes UTF-8 strings by default, while the probe passes the ASCII encoding to the helper,
  // so the check two lines down shows that the encoding comes from the helper's argument and not
  // from the source string.
  Value ab = Global("FromBytes", {Text("abc"), 2});
  EXPECT_EQ(ab.text(), "ab");
  EXPECT_EQ(host().stringEncoding(ab.stringRef()), kREALEncodingASCII);
  EXPECT_EQ(Global("FromCString", {Text("hello")}).text(), "hello");

  EXPECT_TRUE(Global("BlockFromBytes", {Text("")}).isNil());
  Value block = Global("BlockFromBytes", {Text("xyz")});
  ASSERT_EQ(host().memoryBlockSize(block.object()), 3);
  // The block holds just three bytes with no terminating zero, so the length is given explicitly.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(host().memoryBlockBytes(block.object())), 3), "xyz");

  // failEntry spoils a single call, the next one. Each failure below is therefore used up by the
  // line after it, and by the last case newMemoryBlock works again, so that only the pointer
  // request fails.
  host().failEntry("REALBuildString");
  EXPECT_TRUE(Global("FromCString", {Text("hello")}).isNil());
  host().failEntry("newMemoryBlock");
  EXPECT_TRUE(Global("BlockFromBytes", {Text("xyz")}).isNil());
  host().failEntry("memoryBlockGetPtr");
  EXPECT_TRUE(Global("BlockFromBytes", {Text("xyz")}).isNil());  // and the new block is released
}

TEST_F(FrameworkTest, MissingEntryIsAskedForAgainUntilFound) {
  // Removed before the plug-in first uses it: once an entry is found it is cached, and removing it
  // later would not cause another request.
  host().removeEntry("REALBuildString");
  // Counting from this value keeps requests made during start-up out of the sums. The two failed
  // calls add 2, the first call after the entry returns adds 1, and the last adds none.
  const int asked = host().resolutions("REALBuildString");
  EXPECT_TRUE(Global("FromCString", {Text("abc")}).isNil());
  EXPECT_TRUE(Global("FromCString", {Text("abc")}).isNil());
  EXPECT_EQ(host().resolutions("REALBuildString"), asked + 2);
  host().restoreEntry("REALBuildString");
  EXPECT_EQ(Global("FromCString", {Text("abc")}).text(), "abc");
  EXPECT_EQ(Global("FromCString", {Text("abc")}).text(), "abc");
  EXPECT_EQ(host().resolutions("REALBuildString"), asked + 3);  // found once, then cached
}

TEST_F(FrameworkTest, YieldThrottleOnTheVirtualClock) {
  // Set before StartThrottle, which takes its starting point from the clock. 16000 ms is exactly
  // the start of step 1000, so the 15 ms of the first row stay inside that step.
  win32test::useVirtualClock(1000 * 16);
  Global("StartThrottle");
  struct Step {
    DWORD advanceMs;
    int32_t ticks;
    int yields;  // total so far
  };
  // In steps of 16 ms, the second row reaches 16016 ms, step 1001, and yields. The 100 ms bring
  // the clock to 16116, step 1007, where periods 0 and -3 neither yield nor restart the wait, so
  // the sixth row yields at once. With a period of 2, step 1008 is too early and step 1009 yields.
  const Step steps[] = {
      {15, 1, 0},   // still inside the same 16 ms step
      {1, 1, 1},    // next step
      {0, 1, 1},    // at most once per step
      {100, 0, 1},  // 0 never yields
      {0, -3, 1},   // nor does a negative period
      {0, 1, 2},
      {16, 2, 2},
      {16, 2, 3},
  };
  for (const Step& s : steps) {
    win32test::advanceClock(s.advanceMs);
    Global("Throttle", {s.ticks});
    EXPECT_EQ(host().yieldCount(), s.yields) << "after " << s.advanceMs << " ms with ticks " << s.ticks;
  }
}

TEST_F(FrameworkTest, YieldThrottleAcrossTheTickCounterWrap) {
  // 32 steps of 16 ms before GetTickCount wraps past 2^32 ms; it yields once a step on both sides.
  win32test::useVirtualClock(0xFFFFFE00);
  Global("StartThrottle");
  // Step 32 brings the clock to 0 and step 64 to 512 ms. After the wrap the last yield has a
  // larger number than the present, so the elapsed time has to be worked out across the wrap or
  // yielding would stall. The count is cumulative, hence the assertion that stops at the first
  // wrong step.
  for (int step = 1; step <= 64; ++step) {
    win32test::advanceClock(16);
    Global("Throttle", {int32_t{1}});
    ASSERT_EQ(host().yieldCount(), step) << "at step " << step;
  }
}

TEST_F(FrameworkTest, HostGlobalMethodIsLookedUpOnce) {
  kzv::TempTree tree;
  Value folder = Global("FolderFromHost", {Text(tree.path())});
  EXPECT_EQ(host().folderItemPath(folder.object()), tree.path());
  EXPECT_EQ(host().entryCalls("REALLoadGlobalMethod"), 1);
  Global("FolderFromHost", {Text(tree.path())});
  EXPECT_EQ(host().entryCalls("REALLoadGlobalMethod"), 1);
  folder = Value();

  Restart(5.9);
  host().failEntry("REALLoadGlobalMethod");
  EXPECT_TRUE(Global("FolderFromHost", {Text(tree.path())}).isNil());
  EXPECT_TRUE(Global("FolderFromHost", {Text(tree.path())}).isNil());  // not asked again
  EXPECT_EQ(host().entryCalls("REALLoadGlobalMethod"), 1);
}

TEST_F(FrameworkTest, DirectPropertiesAtTheirOffsets) {
  ObjectRef probe = host().newObject("ProbeKZV");
  host().set(probe, "Stored", 42);
  EXPECT_EQ(host().call(probe, "StoredSeenByPlugin").integer(), 42);
  EXPECT_EQ(host().get(probe, "Stored").integer(), 42);
  EXPECT_THROW(host().set(probe, "ReadOnlyStored", 1), rbhost::HostError);
  host().call(probe, "BumpReadOnly");
  // The value 1 also shows that the refused write changed nothing and that the field started at 0.
  EXPECT_EQ(host().get(probe, "ReadOnlyStored").integer(), 1);
}

TEST_F(FrameworkTest, EventsWithAndWithoutAHandler) {
  ObjectRef probe = host().newObject("ProbeKZV");
  EXPECT_EQ(host().call(probe, "RaiseAsk", {5}).integer(), 0);  // no handler: the default
  host().setEventHandler(probe, "Ask", [](std::vector<Value>& args) { return Value(args.at(0).integer() * 3); });
  EXPECT_EQ(host().call(probe, "RaiseAsk", {5}).integer(), 15);
  ObjectRef other = host().newObject("ProbeKZV");
  EXPECT_EQ(host().call(other, "RaiseAsk", {5}).integer(), 0);  // handlers belong to one object
}

}  // namespace
