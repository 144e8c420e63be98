// Writes 1 GiB in 1 MiB blocks to a new file through a LargeBinaryStreamKZV and reads it
// back, each call made through the host by declared name as a program makes it, then does
// the same with plain write and read calls on the same file. Prints how much longer the
// stream takes (target: at most 1.1).
//
// Every ReadBlock hands the program a new memoryblock, which the host allocates; the
// plain reads are measured twice, into one reused buffer and into a new zero-filled block
// per read, to show how much of the difference is that allocation.
#include <fcntl.h>
#include <unistd.h>

#include <plugin_test.h>
#include <temp_tree.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int32_t kBlockBytes = 1 << 20;
constexpr int kBlocks = 1024;

double Seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Times {
  double write = 1e9;
  double read = 1e9;
  double readIntoNewBlocks = 1e9;
  uint64_t check = 0;
};

void Best(Times& best, const Times& run) {
  best.write = std::min(best.write, run.write);
  best.read = std::min(best.read, run.read);
  best.readIntoNewBlocks = std::min(best.readIntoNewBlocks, run.readIntoNewBlocks);
  best.check = run.check;
}

Times ThroughStream(rbhost::Host& host, const std::string& path, const rbhost::ObjectRef& block) {
  Times times;
  rbhost::Value item(host.folderItem(path));
  times.write = Seconds([&] {
    rbhost::Value stream = host.call(item, "CreateLargeBinaryStreamKZV", {host.string("TEXT"), host.string("ttxt")});
    std::vector<rbhost::Value> args{rbhost::Value(block), kBlockBytes};
    for (int i = 0; i < kBlocks; ++i) host.call(stream, "WriteBlock", args);
    host.call(stream, "Close");
  });
  times.read = Seconds([&] {
    rbhost::Value stream = host.call(item, "OpenAsLargeBinaryStreamKZV", {false});
    for (int i = 0; i < kBlocks; ++i) {
      rbhost::Value read = host.call(stream, "ReadBlock", {kBlockBytes});
      times.check += host.memoryBlockBytes(read.object())[i];
    }
    host.call(stream, "Close");
  });
  return times;
}

// The baseline: one buffer, plain write and read calls.
Times Plain(const std::string& path, const unsigned char* bytes) {
  Times times;
  times.write = Seconds([&] {
    const int fd = open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
    for (int i = 0; i < kBlocks; ++i) {
      if (write(fd, bytes, kBlockBytes) != kBlockBytes) std::perror("write");
    }
    close(fd);
  });
  std::vector<unsigned char> buffer(kBlockBytes);
  times.read = Seconds([&] {
    const int fd = open(path.c_str(), O_RDONLY);
    for (int i = 0; i < kBlocks; ++i) {
      if (read(fd, buffer.data(), kBlockBytes) != kBlockBytes) std::perror("read");
      times.check += buffer[static_cast<size_t>(i)];
    }
    close(fd);
  });
  times.readIntoNewBlocks = Seconds([&] {
    const int fd = open(path.c_str(), O_RDONLY);
    for (int i = 0; i < kBlocks; ++i) {
      void* block = std::calloc(1, kBlockBytes);
      if (read(fd, block, kBlockBytes) != kBlockBytes) std::perror("read");
      std::free(block);
    }
    close(fd);
  });
  return times;
}

}  // namespace

int main() {
  rbhost::testing::TempTree folder;  // removed, with the file, at the end
  const std::string path = folder.path("gigabyte.bin");
  rbhost::Host host;
  host.load(rbhost::testing::PluginPath("KZVLargeStreamPlugin"));
  rbhost::ObjectRef block = host.memoryBlock(kBlockBytes);
  for (int32_t i = 0; i < kBlockBytes; ++i) host.memoryBlockBytes(block)[i] = static_cast<uint8_t>(i * 13);

  // Alternating runs, so that both see the same state of the file system's cache. Each
  // write starts on a new file: dropping the old one's pages is not timed.
  Times stream;
  Times plain;
  for (int run = 0; run < 5; ++run) {
    unlink(path.c_str());
    Best(stream, ThroughStream(host, path, block));
    unlink(path.c_str());
    Best(plain, Plain(path, host.memoryBlockBytes(block)));
  }
  std::printf("1 GiB in 1 MiB blocks, write: stream %.3f s, plain %.3f s, ratio %.2f (target at most 1.1)\n",
              stream.write, plain.write, stream.write / plain.write);
  std::printf("1 GiB in 1 MiB blocks, read:  stream %.3f s, plain %.3f s, ratio %.2f (target at most 1.1)\n",
              stream.read, plain.read, stream.read / plain.read);
  std::printf("1 GiB in 1 MiB blocks, read into a new block each time: plain %.3f s, ratio %.2f\n",
              plain.readIntoNewBlocks, stream.read / plain.readIntoNewBlocks);
  const double both = (stream.write + stream.read) / (plain.write + plain.read);
  std::printf("write and read together: ratio %.2f (target at most 1.1)\n", both);
  return stream.check == plain.check ? 0 : 1;
}
