// Writes 1 GiB in 1 MiB blocks to a new file through a LargeBinaryStreamKZV and reads it
// back, each call made through the host by declared name as a program makes it, then does
// the same with plain write and read calls on the same file. Prints how much longer the
// stream takes (target: at most 1.1); fails only when the bytes read differ.
//
// Every ReadBlock hands the program a new zero-filled memoryblock, which the host
// allocates, so the plain reads it is compared with read into a new zero-filled block
// each time too; a plain read into one reused buffer is printed beside them, to show how
// much of the time that allocation takes.
#include <fcntl.h>
#include <unistd.h>

#include <best_seconds.h>
#include <kzv/temp_tree.h>
#include <plugin_test.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using rbhost::testing::BenchmarkScale;
using rbhost::testing::BestTime;
using rbhost::testing::SizeText;

namespace {

struct Sizes {
  int32_t blockBytes;
  int blocks;
};

struct Times {
  BestTime write;
  BestTime read;  // into a new block per read
  BestTime readIntoOneBuffer;
};

// Sums one byte of each block read, a different one each time.
struct Checks {
  uint64_t stream = 0;
  uint64_t plain = 0;
  uint64_t plainIntoOneBuffer = 0;
};

void ThroughStream(rbhost::Host& host, const std::string& path, const rbhost::ObjectRef& block, const Sizes& sizes,
                   Times& times, uint64_t& check) {
  rbhost::Value item(host.folderItem(path));
  times.write.measure([&] {
    rbhost::Value stream = host.call(item, "CreateLargeBinaryStreamKZV", {host.string("TEXT"), host.string("ttxt")});
    std::vector<rbhost::Value> args{rbhost::Value(block), sizes.blockBytes};
    for (int i = 0; i < sizes.blocks; ++i) host.call(stream, "WriteBlock", args);
    host.call(stream, "Close");
  });
  times.read.measure([&] {
    rbhost::Value stream = host.call(item, "OpenAsLargeBinaryStreamKZV", {false});
    check = 0;
    for (int i = 0; i < sizes.blocks; ++i) {
      rbhost::Value read = host.call(stream, "ReadBlock", {sizes.blockBytes});
      check += host.memoryBlockBytes(read.object())[i];
    }
    host.call(stream, "Close");
  });
}

// Reads the file in blocks; `into`(i) gives the buffer for block i and `done`(buffer, i)
// sees it filled.
template <typename Into, typename Done>
void PlainRead(const std::string& path, const Sizes& sizes, Into&& into, Done&& done) {
  const int fd = open(path.c_str(), O_RDONLY);
  for (int i = 0; i < sizes.blocks; ++i) {
    unsigned char* buffer = into(i);
    if (read(fd, buffer, sizes.blockBytes) != sizes.blockBytes) std::perror("read");
    done(buffer, i);
  }
  close(fd);
}

void Plain(const std::string& path, const unsigned char* bytes, const Sizes& sizes, Times& times, Checks& checks) {
  times.write.measure([&] {
    const int fd = open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
    for (int i = 0; i < sizes.blocks; ++i) {
      if (write(fd, bytes, sizes.blockBytes) != sizes.blockBytes) std::perror("write");
    }
    close(fd);
  });
  times.read.measure([&] {
    checks.plain = 0;
    PlainRead(
        path, sizes, [&](int) { return static_cast<unsigned char*>(std::calloc(1, sizes.blockBytes)); },
        [&](unsigned char* block, int i) {
          checks.plain += block[i];
          std::free(block);
        });
  });
  std::vector<unsigned char> buffer(sizes.blockBytes);
  times.readIntoOneBuffer.measure([&] {
    checks.plainIntoOneBuffer = 0;
    PlainRead(
        path, sizes, [&](int) { return buffer.data(); },
        [&](unsigned char* block, int i) { checks.plainIntoOneBuffer += block[i]; });
  });
}

}  // namespace

int main(int argc, char** argv) {
  const BenchmarkScale scale = rbhost::testing::ScaleFromArguments(argc, argv, 5);
  const Sizes sizes = scale.pick(Sizes{1 << 20, 1024}, Sizes{256 << 10, 16});
  kzv::TempTree folder;  // removed, with the file, at the end
  const std::string path = folder.path("blocks.bin");
  rbhost::Host host;
  host.load(rbhost::testing::PluginPath("KZVLargeStreamPlugin"));
  rbhost::ObjectRef block = host.memoryBlock(sizes.blockBytes);
  for (int32_t i = 0; i < sizes.blockBytes; ++i) host.memoryBlockBytes(block)[i] = static_cast<uint8_t>(i * 13);

  // Alternating runs, so that both see the same state of the file system's cache. Each
  // write starts on a new file: dropping the old one's pages is not timed.
  Times stream;
  Times plain;
  Checks checks;
  for (int run = 0; run < scale.runs; ++run) {
    unlink(path.c_str());
    ThroughStream(host, path, block, sizes, stream, checks.stream);
    unlink(path.c_str());
    Plain(path, host.memoryBlockBytes(block), sizes, plain, checks);
  }
  const std::string total = SizeText(int64_t{sizes.blockBytes} * sizes.blocks) + " in " + SizeText(sizes.blockBytes);
  std::printf("%s blocks, write: stream %.3f s, plain %.3f s, ratio %.2f (target at most 1.1)\n", total.c_str(),
              stream.write.seconds(), plain.write.seconds(), stream.write.seconds() / plain.write.seconds());
  std::printf("%s blocks, read into a new block each time: stream %.3f s, plain %.3f s, ratio %.2f "
              "(target at most 1.1)\n",
              total.c_str(), stream.read.seconds(), plain.read.seconds(), stream.read.seconds() / plain.read.seconds());
  std::printf("  plain read into one reused buffer: %.3f s (the stream takes %.2f times as long)\n",
              plain.readIntoOneBuffer.seconds(), stream.read.seconds() / plain.readIntoOneBuffer.seconds());
  const double both = (stream.write.seconds() + stream.read.seconds()) / (plain.write.seconds() + plain.read.seconds());
  std::printf("write and read together: ratio %.2f (target at most 1.1)\n", both);
  const bool same = checks.stream == checks.plain && checks.stream == checks.plainIntoOneBuffer;
  if (!same) std::printf("the stream read back other bytes than the plain reads\n");
  return same ? 0 : 1;
}
