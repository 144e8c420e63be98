// The large binary stream with every failure point in turn: creating, opening, reading,
// writing and setting the length either work or answer their failure values, and every
// file handle is closed.
#include <optional>

#include "large_stream_fixture.h"

namespace {

using rbhost::Value;
using rbhost::testing::TextOrNil;
using MaybeBytes = std::optional<std::string>;  // nil as nullopt

using LargeStreamSweepTest = LargeStreamTest;

TEST_F(LargeStreamSweepTest, CreateWriteOpenReadLength) {
  const std::string path = tree_.path("swept.bin");
  Sweep("large stream", [&](rbhost::Host& host, const rbhost::testing::SweepPoint& point) {
    rbhost::testing::SweepAnswer answer;
    std::remove(path.c_str());
    {
      const Value created = Create(path);
      if (!answer.part("CreateLargeBinaryStreamKZV", !created.isNil())) return answer;
      Write(created, "0123456789");
      Call(created, "WriteLong", {0x41424344});
      Set(created, "Length", 12.0);
      // Reading Length back is a call too: its answer counts only when no point was met.
      const double length = Number(created, "Length");
      if (!point.hit()) {
        EXPECT_EQ(length, 12.0);
      }
      answer.part("Length", length, 12.0);
    }
    const Value opened = Open(path, false);
    if (!answer.part("OpenAsLargeBinaryStreamKZV", !opened.isNil())) return answer;
    const Value head = Call(opened, "Read", {4});
    if (!head.isNil()) {
      EXPECT_EQ(head.text(), FileBytes(path).substr(0, head.text().size()));
    }
    answer.part("Read(4)", TextOrNil(head), MaybeBytes("0123"));
    Set(opened, "Position", 10.0);
    const Value block = Call(opened, "ReadBlock", {2});
    const MaybeBytes blockBytes =
        block.isNil() ? MaybeBytes()
                      : std::string(reinterpret_cast<const char*>(host.memoryBlockBytes(block.object())), 2);
    if (blockBytes && !point.hit()) {
      EXPECT_EQ(*blockBytes, "AB");
    }
    answer.part("ReadBlock(2)", blockBytes, MaybeBytes("AB"));
    const std::string file = FileBytes(path);
    if (!point.hit()) {
      EXPECT_EQ(file, "0123456789AB");
    }
    answer.part("the file", file, "0123456789AB");
    return answer;
  });
}

}  // namespace
