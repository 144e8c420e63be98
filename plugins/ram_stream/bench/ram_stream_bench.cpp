// Writes 64 MiB into a RamStreamKZV and reads it back, once with WriteLong / ReadLong and
// once with 1 MiB WriteBlock / ReadBlock, each call made through the host by declared
// name as a program makes it, and does the same with a plain growable byte buffer in C++.
// WriteLong / ReadLong run again through prepared methods and as the plug-in's functions
// called directly, which tells the host's cost of one call by declaration apart from the
// plug-in's own work. Prints times and ratios; fails only when the bytes read differ.
#include <best_seconds.h>
#include <plugin_test.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using rbhost::Value;
using rbhost::testing::BenchmarkScale;
using rbhost::testing::BestSeconds;
using rbhost::testing::SizeText;

namespace {

// The baseline: a byte buffer that reserves twice its room whenever a write outgrows it,
// with realloc as the stream's buffer grows with GlobalReAlloc; reads copy out with memcpy.
class PlainBuffer {
 public:
  PlainBuffer() = default;
  PlainBuffer(const PlainBuffer&) = delete;
  PlainBuffer& operator=(const PlainBuffer&) = delete;
  ~PlainBuffer() { std::free(bytes_); }

  void write(const void* data, size_t count) {
    if (size_ + count > capacity_) {
      const size_t room = std::max(capacity_ * 2, size_ + count);
      auto* grown = static_cast<unsigned char*>(std::realloc(bytes_, room));
      if (grown == nullptr) std::abort();
      bytes_ = grown;
      capacity_ = room;
    }
    std::memcpy(bytes_ + size_, data, count);
    size_ += count;
  }
  void read(void* data, size_t count) {
    std::memcpy(data, bytes_ + position_, count);
    position_ += count;
  }

 private:
  unsigned char* bytes_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
  size_t position_ = 0;
};

struct Sizes {
  int32_t totalBytes;
  int32_t blockBytes;
};

// Writes `longs` integers through `writeLong`, goes back to the start and sums what
// `readLong` gives.
template <typename WriteLong, typename ReadLong>
int64_t StreamLongs(rbhost::Host& host, int32_t longs, WriteLong&& writeLong, ReadLong&& readLong) {
  Value stream = host.callGlobal("CreateRamStreamKZV", {0});
  for (int32_t i = 0; i < longs; ++i) writeLong(stream, i);
  host.set(stream, "Position", 0);
  int64_t sum = 0;
  for (int32_t i = 0; i < longs; ++i) sum += readLong(stream);
  return sum;
}

int64_t PlainLongs(int32_t longs) {
  PlainBuffer buffer;
  for (int32_t i = 0; i < longs; ++i) {
    const uint32_t v = static_cast<uint32_t>(i);
    const unsigned char bytes[4] = {static_cast<unsigned char>(v >> 24), static_cast<unsigned char>(v >> 16),
                                    static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
    buffer.write(bytes, 4);
  }
  int64_t sum = 0;
  for (int32_t i = 0; i < longs; ++i) {
    unsigned char bytes[4];
    buffer.read(bytes, 4);
    sum += static_cast<int32_t>((uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) |
                                bytes[3]);
  }
  return sum;
}

bool Longs(rbhost::Host& host, const BenchmarkScale& scale, const Sizes& sizes) {
  const int32_t longs = sizes.totalBytes / 4;
  int64_t byNameSum = 0, preparedSum = 0, directSum = 0, plainSum = 0;

  std::vector<Value> args{0};
  const double byName = BestSeconds(scale.runs, [&] {
    byNameSum = StreamLongs(
        host, longs,
        [&](const Value& stream, int32_t i) {
          args[0] = i;
          host.call(stream, "WriteLong", args);
        },
        [&](const Value& stream) { return host.call(stream, "ReadLong").integer(); });
  });

  const Value sample = host.callGlobal("CreateRamStreamKZV", {0});
  const rbhost::PreparedMethod writeLong = host.prepare(sample, "WriteLong", {0});
  const rbhost::PreparedMethod readLong = host.prepare(sample, "ReadLong");
  std::vector<Value> none;
  const double prepared = BestSeconds(scale.runs, [&] {
    preparedSum = StreamLongs(
        host, longs,
        [&](const Value& stream, int32_t i) {
          args[0] = i;
          host.call(writeLong, stream, args);
        },
        [&](const Value& stream) { return host.call(readLong, stream, none).integer(); });
  });

  // The registered functions themselves, as compiled code calls them.
  const auto write =
      reinterpret_cast<void (*)(REALobject, int32_t)>(host.findMethod(sample, "WriteLong", {0}).function);
  const auto read = reinterpret_cast<int32_t (*)(REALobject)>(host.findMethod(sample, "ReadLong", {}).function);
  const double direct = BestSeconds(scale.runs, [&] {
    directSum = StreamLongs(
        host, longs, [&](const Value& stream, int32_t i) { write(stream.handle(), i); },
        [&](const Value& stream) { return read(stream.handle()); });
  });

  const double plain = BestSeconds(scale.runs, [&] { plainSum = PlainLongs(longs); });

  const double calls = 2.0 * longs;
  std::printf("%s by WriteLong/ReadLong, %.0f calls: by name %.3f s, prepared %.3f s, plug-in called directly %.3f s, "
              "plain buffer %.3f s\n",
              SizeText(sizes.totalBytes).c_str(), calls, byName, prepared, direct, plain);
  std::printf("  ratio to the plain buffer: by name %.1f, prepared %.1f, plug-in called directly %.1f\n",
              byName / plain, prepared / plain, direct / plain);
  std::printf("  one call by declaration: by name %.3f us (the host's share %.3f us), prepared %.3f us (%.3f us)\n",
              byName / calls * 1e6, (byName - direct) / calls * 1e6, prepared / calls * 1e6,
              (prepared - direct) / calls * 1e6);
  return byNameSum == plainSum && preparedSum == plainSum && directSum == plainSum;
}

bool Blocks(rbhost::Host& host, const BenchmarkScale& scale, const Sizes& sizes) {
  const int32_t blocks = sizes.totalBytes / sizes.blockBytes;
  rbhost::ObjectRef block = host.memoryBlock(sizes.blockBytes);
  uint8_t* source = host.memoryBlockBytes(block);
  for (int32_t i = 0; i < sizes.blockBytes; ++i) source[i] = static_cast<uint8_t>(i * 7);

  uint64_t streamCheck = 0;
  const double stream = BestSeconds(scale.runs, [&] {
    Value ram = host.callGlobal("CreateRamStreamKZV", {0});
    std::vector<Value> args{Value(block), sizes.blockBytes};
    for (int32_t i = 0; i < blocks; ++i) host.call(ram, "WriteBlock", args);
    host.set(ram, "Position", 0);
    streamCheck = 0;
    for (int32_t i = 0; i < blocks; ++i) {
      Value read = host.call(ram, "ReadBlock", {sizes.blockBytes});
      streamCheck += host.memoryBlockBytes(read.object())[i];
    }
  });

  uint64_t plainCheck = 0;
  const double plain = BestSeconds(scale.runs, [&] {
    PlainBuffer buffer;
    for (int32_t i = 0; i < blocks; ++i) buffer.write(source, sizes.blockBytes);
    plainCheck = 0;
    for (int32_t i = 0; i < blocks; ++i) {
      // A new zero-filled block per read, as the host makes the one ReadBlock gives.
      auto* read = static_cast<unsigned char*>(std::calloc(1, sizes.blockBytes));
      buffer.read(read, sizes.blockBytes);
      plainCheck += read[i];
      std::free(read);
    }
  });

  std::printf("%s by %s WriteBlock/ReadBlock: stream %.3f s, plain buffer %.3f s, ratio %.2f\n",
              SizeText(sizes.totalBytes).c_str(), SizeText(sizes.blockBytes).c_str(), stream, plain, stream / plain);
  return streamCheck == plainCheck;
}

}  // namespace

int main(int argc, char** argv) {
  const BenchmarkScale scale = rbhost::testing::ScaleFromArguments(argc, argv, 3);
  const Sizes sizes = scale.pick(Sizes{64 << 20, 1 << 20}, Sizes{256 << 10, 64 << 10});
  rbhost::Host host;
  host.load(rbhost::testing::PluginPath("KZVRamStreamPlugin"));
  const bool longsSame = Longs(host, scale, sizes);
  const bool blocksSame = Blocks(host, scale, sizes);
  if (!longsSame || !blocksSame) std::printf("the stream read back other bytes than the plain buffer\n");
  return longsSame && blocksSame ? 0 : 1;
}
