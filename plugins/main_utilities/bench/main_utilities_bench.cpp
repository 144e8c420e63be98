// GetHash32KZV and BitwiseXORStringBytesKZV on a 64 MiB string through the host, against
// the same loops in plain C++ over the same bytes, and prints how much longer the
// plug-in takes; fails only when the results differ.
#include <best_seconds.h>
#include <plugin_test.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

using rbhost::testing::BenchmarkScale;
using rbhost::testing::BestSeconds;

namespace {

// Times two plug-in methods against plain loops over the same random bytes. PlainHash and PlainXor
// also give the reference results: main times both sides with the same number of runs, prints the
// times and their ratio, and returns 1 if the hashes or the XORed strings differ. Speed has no
// effect on the exit code.
int32_t PlainHash(const std::string& s) {
  uint32_t hash = static_cast<uint32_t>(s.size()) + 1;
  for (unsigned char byte : s) {
    uint32_t c = byte;
    if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
    // Rotates left by 3 bits, then mixes in the lower-cased byte. For "A" the seed is 1 + 1 = 2,
    // which rotates to 16, and 16 xor 97 gives 113.
    hash = c ^ ((hash << 3) | (hash >> 29));
  }
  return static_cast<int32_t>(hash);
}

std::string PlainXor(const std::string& s, int32_t value) {
  std::string out(s.size(), '\0');
  const uint32_t mask = (static_cast<uint32_t>(value) & 0xFF) * 0x01010101u;
  const size_t whole = s.size() - s.size() % 4;
  for (size_t i = 0; i < whole; i += 4) {
    uint32_t group;
    std::memcpy(&group, s.data() + i, 4);
    group ^= mask;
    std::memcpy(&out[i], &group, 4);
  }
  // The up to three bytes after the last whole group are copied as they are, without the mask: of
  // 7 bytes, 4 are changed and 3 kept.
  std::memcpy(&out[whole], s.data() + whole, s.size() - whole);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const BenchmarkScale scale = rbhost::testing::ScaleFromArguments(argc, argv, 5);
  const size_t size = scale.pick(size_t{64} << 20, size_t{1} << 20);
  std::string bytes(size + 3, '\0');  // a tail that is not a whole group
  std::mt19937 random(1);
  for (char& c : bytes) c = static_cast<char>(random());

  rbhost::Host host;
  host.load(rbhost::testing::PluginPath("KZVMainPlugin"));
  rbhost::Value text(host.string(bytes, kREALEncodingUnknown));

  int32_t pluginHash = 0, plainHash = 0;
  const double hashPlugin =
      BestSeconds(scale.runs, [&] { pluginHash = host.callGlobal("GetHash32KZV", {text}).integer(); });
  const double hashPlain = BestSeconds(scale.runs, [&] { plainHash = PlainHash(bytes); });

  bool xorSame = true;
  const double xorPlugin = BestSeconds(scale.runs, [&] {
    rbhost::Value result = host.callGlobal("BitwiseXORStringBytesKZV", {text, 0x5A});
    // Only the length is compared inside the timed call, so that a byte comparison does not count
    // as plug-in time; the contents are compared once, after the timing.
    xorSame = xorSame && result.stringRef().get()->length == bytes.size();
  });
  std::string plainResult;
  const double xorPlain = BestSeconds(scale.runs, [&] { plainResult = PlainXor(bytes, 0x5A); });
  xorSame = xorSame && host.callGlobal("BitwiseXORStringBytesKZV", {text, 0x5A}).text() == plainResult;

  const unsigned mebibytes = static_cast<unsigned>(size >> 20);
  std::printf("GetHash32KZV on %u MiB: plug-in %.3f s, plain %.3f s, ratio %.2f\n", mebibytes, hashPlugin, hashPlain,
              hashPlugin / hashPlain);
  std::printf("BitwiseXORStringBytesKZV on %u MiB: plug-in %.3f s, plain %.3f s, ratio %.2f\n", mebibytes, xorPlugin,
              xorPlain, xorPlugin / xorPlain);
  const bool same = pluginHash == plainHash && xorSame;
  if (!same) std::printf("results differ\n");
  return same ? 0 : 1;
}
