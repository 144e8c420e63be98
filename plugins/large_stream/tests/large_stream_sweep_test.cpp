// The large binary stream with every failure point in turn: creating, opening, reading,
// writing and setting the length either work or answer their failure values, and every
// file handle is closed.
#include "large_stream_fixture.h"

namespace {

using rbhost::Value;

using LargeStreamSweepTest = LargeStreamTest;

TEST_F(LargeStreamSweepTest, CreateWriteOpenReadLength) {
  const std::string path = tree_.path("swept.bin");
  Sweep("large stream", [&](rbhost::Host& host, const rbhost::testing::SweepPoint& point) {
    std::remove(path.c_str());
    {
      const Value created = Create(path);
      if (created.isNil()) return;
      Write(created, "0123456789");
      Call(created, "WriteLong", {0x41424344});
      Set(created, "Length", 12.0);
      // Reading Length back is a call too: its answer counts only when no point was met.
      const double length = Number(created, "Length");
      if (!point.hit()) {
        EXPECT_EQ(length, 12.0);
      }
    }
    const Value opened = Open(path, false);
    if (opened.isNil()) return;
    const Value head = Call(opened, "Read", {4});
    if (!head.isNil()) {
      EXPECT_EQ(head.text(), FileBytes(path).substr(0, head.text().size()));
    }
    Set(opened, "Position", 10.0);
    const Value block = Call(opened, "ReadBlock", {2});
    if (!block.isNil() && !point.hit()) {
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(host.memoryBlockBytes(block.object())), 2), "AB");
    }
    if (!point.hit()) {
      EXPECT_EQ(FileBytes(path), "0123456789AB");
    }
  });
}

}  // namespace
