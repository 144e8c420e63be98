// Writes 64 MiB into a RamStreamKZV and reads it back, once with WriteLong / ReadLong and
// once with 1 MiB WriteBlock / ReadBlock, each through the host by declared name as a
// program calls them, and does the same with a plain growable byte buffer in C++. Prints
// how much longer the stream takes; the first ratio is mostly the host's cost per call.
#include <best_seconds.h>
#include <plugin_test.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

using rbhost::testing::BestSeconds;

namespace {

constexpr int32_t kTotalBytes = 64 << 20;
constexpr int32_t kBlockBytes = 1 << 20;

// The baseline: a byte vector that grows as it is written, read back with memcpy.
struct PlainBuffer {
  std::vector<unsigned char> bytes;
  size_t position = 0;

  void write(const void* data, size_t count) {
    const auto* from = static_cast<const unsigned char*>(data);
    bytes.insert(bytes.end(), from, from + count);
  }
  void read(void* data, size_t count) {
    std::memcpy(data, bytes.data() + position, count);
    position += count;
  }
};

struct Result {
  double stream = 0;
  double plain = 0;
  bool same = false;
};

Result Longs(rbhost::Host& host) {
  Result result;
  int64_t streamSum = 0;
  result.stream = BestSeconds(2, [&] {
    rbhost::Value stream = host.callGlobal("CreateRamStreamKZV", {0});
    std::vector<rbhost::Value> args{0};
    for (int32_t i = 0; i < kTotalBytes / 4; ++i) {
      args[0] = i;
      host.call(stream, "WriteLong", args);
    }
    host.set(stream, "Position", 0);
    streamSum = 0;
    for (int32_t i = 0; i < kTotalBytes / 4; ++i) streamSum += host.call(stream, "ReadLong").integer();
  });
  int64_t plainSum = 0;
  result.plain = BestSeconds(5, [&] {
    PlainBuffer buffer;
    for (int32_t i = 0; i < kTotalBytes / 4; ++i) {
      const uint32_t v = static_cast<uint32_t>(i);
      const unsigned char bytes[4] = {static_cast<unsigned char>(v >> 24), static_cast<unsigned char>(v >> 16),
                                      static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
      buffer.write(bytes, 4);
    }
    plainSum = 0;
    for (int32_t i = 0; i < kTotalBytes / 4; ++i) {
      unsigned char bytes[4];
      buffer.read(bytes, 4);
      plainSum += static_cast<int32_t>((uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) |
                                       (uint32_t{bytes[2]} << 8) | bytes[3]);
    }
  });
  result.same = streamSum == plainSum;
  return result;
}

Result Blocks(rbhost::Host& host) {
  Result result;
  rbhost::ObjectRef block = host.memoryBlock(kBlockBytes);
  for (int32_t i = 0; i < kBlockBytes; ++i) host.memoryBlockBytes(block)[i] = static_cast<uint8_t>(i * 7);
  uint64_t streamCheck = 0;
  result.stream = BestSeconds(5, [&] {
    rbhost::Value stream = host.callGlobal("CreateRamStreamKZV", {0});
    std::vector<rbhost::Value> args{rbhost::Value(block), kBlockBytes};
    for (int32_t i = 0; i < kTotalBytes / kBlockBytes; ++i) host.call(stream, "WriteBlock", args);
    host.set(stream, "Position", 0);
    streamCheck = 0;
    for (int32_t i = 0; i < kTotalBytes / kBlockBytes; ++i) {
      rbhost::Value read = host.call(stream, "ReadBlock", {kBlockBytes});
      streamCheck += host.memoryBlockBytes(read.object())[i];
    }
  });
  uint64_t plainCheck = 0;
  result.plain = BestSeconds(5, [&] {
    PlainBuffer buffer;
    for (int32_t i = 0; i < kTotalBytes / kBlockBytes; ++i) buffer.write(host.memoryBlockBytes(block), kBlockBytes);
    plainCheck = 0;
    for (int32_t i = 0; i < kTotalBytes / kBlockBytes; ++i) {
      std::vector<unsigned char> read(kBlockBytes);  // a new block per read, as ReadBlock gives
      buffer.read(read.data(), kBlockBytes);
      plainCheck += read[static_cast<size_t>(i)];
    }
  });
  result.same = streamCheck == plainCheck;
  return result;
}

}  // namespace

int main() {
  rbhost::Host host;
  host.load(rbhost::testing::PluginPath("KZVRamStreamPlugin"));
  const Result longs = Longs(host);
  std::printf("64 MiB by WriteLong/ReadLong: stream %.3f s, plain buffer %.3f s, ratio %.1f (per-call host overhead)\n",
              longs.stream, longs.plain, longs.stream / longs.plain);
  const Result blocks = Blocks(host);
  std::printf("64 MiB by 1 MiB WriteBlock/ReadBlock: stream %.3f s, plain buffer %.3f s, ratio %.2f\n", blocks.stream,
              blocks.plain, blocks.stream / blocks.plain);
  return longs.same && blocks.same ? 0 : 1;
}
