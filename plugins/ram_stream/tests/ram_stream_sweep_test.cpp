// The in-memory stream with every failure point in turn: creating, writing past the
// buffer, reading, looking and cutting either work or answer their failure values, and
// the stream holds exactly the bytes of the writes that took effect.
#include <optional>

#include "ram_stream_fixture.h"

namespace {

using rbhost::Value;
using rbhost::testing::SweepAnswer;
using rbhost::testing::TextOrNil;
using MaybeBytes = std::optional<std::string>;  // nil as nullopt

using RamStreamSweepTest = RamStreamTest;

TEST_F(RamStreamSweepTest, CreateWriteGrowReadCut) {
  Sweep("in-memory stream", [&](rbhost::Host& host, const rbhost::testing::SweepPoint& point) {
    SweepAnswer answer;
    Value made = host.callGlobal("CreateRamStreamKZV", {4});
    if (!answer.part("CreateRamStreamKZV", !made.isNil())) return answer;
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
    answer.part("the writes", written, std::string("hello world\x01\x02\x03\x04", 15));
    if (!point.hit()) {
      EXPECT_EQ(written, std::string("hello world\x01\x02\x03\x04", 15));
    }

    // Each read gives the bytes written there or nothing at all, never other bytes.
    Set(stream, "Position", 0);
    const Value hello = Call(stream, "Read", {5});
    if (!hello.isNil()) {
      EXPECT_EQ(hello.text(), written.substr(0, 5));
    }
    answer.part("Read(5)", TextOrNil(hello), MaybeBytes("hello"));
    Set(stream, "Position", 5);
    const Value block = Call(stream, "ReadBlock", {6});
    const MaybeBytes blockBytes =
        block.isNil() ? MaybeBytes()
                      : std::string(reinterpret_cast<const char*>(host.memoryBlockBytes(block.object())), 6);
    if (blockBytes && written.size() >= 11) {
      EXPECT_EQ(*blockBytes, written.substr(5, 6));
    }
    answer.part("ReadBlock(6)", blockBytes, MaybeBytes(" world"));
    Set(stream, "Length", 3);
    Set(stream, "Position", 0);
    const Value cut = Call(stream, "Look", {10});
    if (!cut.isNil()) {
      EXPECT_EQ(cut.text(), written.substr(0, 3));
    }
    answer.part("Look(10) after the cut", TextOrNil(cut), MaybeBytes("hel"));
    if (!point.hit()) {
      const int32_t length = Int(stream, "Length");
      EXPECT_EQ(length, 3);
      EXPECT_EQ(cut.text(), "hel");
      answer.part("Length after the cut", length, 3);
    }
    return answer;
  });
}

}  // namespace
