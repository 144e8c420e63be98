// The in-memory stream with every failure point in turn: creating, writing past the
// buffer, reading, looking and cutting either work or answer their failure values, and
// the stream holds exactly the bytes of the writes that took effect.
#include "ram_stream_fixture.h"

namespace {

using rbhost::Value;

using RamStreamSweepTest = RamStreamTest;

TEST_F(RamStreamSweepTest, CreateWriteGrowReadCut) {
  Sweep("in-memory stream", [&](rbhost::Host& host, const rbhost::testing::SweepPoint& point) {
    Value made = host.callGlobal("CreateRamStreamKZV", {4});
    if (made.isNil()) return;  // the object could not be made
    rbhost::ObjectRef stream = made.object();

    // A write took effect when it moved Position past its bytes; one that did not left
    // Position and Length as they were.
    std::string written;
    const auto write = [&](const std::string& bytes, const char* method, const Value& value) {
      const int32_t position = Int(stream, "Position");
      const int32_t length = Int(stream, "Length");
      Call(stream, method, {value});
      if (Int(stream, "Position") == position + static_cast<int32_t>(bytes.size())) {
        written += bytes;
      } else {
        EXPECT_EQ(Int(stream, "Position"), position);
        EXPECT_EQ(Int(stream, "Length"), length);
      }
    };
    write("hello world", "Write", Value(Bytes("hello world")));  // grows the 4-byte buffer
    write(std::string("\x01\x02\x03\x04", 4), "WriteLong", Value(0x01020304));
    EXPECT_EQ(Int(stream, "Length"), static_cast<int32_t>(written.size()));
    if (!point.hit()) {
      EXPECT_EQ(written, std::string("hello world\x01\x02\x03\x04", 15));
    }

    // Each read gives the bytes written there or nothing at all, never other bytes.
    Set(stream, "Position", 0);
    const Value hello = Call(stream, "Read", {5});
    if (!hello.isNil()) {
      EXPECT_EQ(hello.text(), written.substr(0, 5));
    }
    Set(stream, "Position", 5);
    const Value block = Call(stream, "ReadBlock", {6});
    if (!block.isNil() && written.size() >= 11) {
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(host.memoryBlockBytes(block.object())), 6),
                written.substr(5, 6));
    }
    Set(stream, "Length", 3);
    Set(stream, "Position", 0);
    const Value cut = Call(stream, "Look", {10});
    if (!cut.isNil()) {
      EXPECT_EQ(cut.text(), written.substr(0, 3));
    }
    if (!point.hit()) {
      EXPECT_EQ(Int(stream, "Length"), 3);
      EXPECT_EQ(cut.text(), "hel");
    }
  });
}

}  // namespace
