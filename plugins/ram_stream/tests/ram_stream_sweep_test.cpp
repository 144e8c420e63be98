// The in-memory stream with every failure point in turn: creating, writing past the
// buffer, reading, looking and cutting either work or answer their failure values.
#include "ram_stream_fixture.h"

namespace {

using rbhost::Value;

using RamStreamSweepTest = RamStreamTest;

TEST_F(RamStreamSweepTest, CreateWriteGrowReadCut) {
  Sweep("in-memory stream", [&](rbhost::Host& host, const rbhost::testing::SweepPoint& point) {
    Value made = host.callGlobal("CreateRamStreamKZV", {4});
    if (made.isNil()) return;  // the object could not be made
    rbhost::ObjectRef stream = made.object();
    Write(stream, "hello world");  // grows the 4-byte buffer
    Call(stream, "WriteLong", {0x01020304});

    // Each read gives its bytes or nothing at all, never other bytes.
    Set(stream, "Position", 0);
    const Value hello = Call(stream, "Read", {5});
    if (!hello.isNil()) {
      EXPECT_EQ(hello.text(), "hello");
    }
    Set(stream, "Position", 5);
    const Value block = Call(stream, "ReadBlock", {6});
    if (!block.isNil()) {
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(host.memoryBlockBytes(block.object())), 6), " world");
    }
    Set(stream, "Length", 3);
    Set(stream, "Position", 0);
    const Value cut = Call(stream, "Look", {10});
    if (!cut.isNil()) {
      EXPECT_EQ(cut.text(), "hel");
    }
    if (!point.hit()) {
      EXPECT_EQ(Int(stream, "Length"), 3);
      EXPECT_EQ(cut.text(), "hel");
    }
  });
}

}  // namespace
