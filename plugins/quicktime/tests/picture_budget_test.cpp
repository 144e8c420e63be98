// Picture files held to what a 32-bit process can afford (8192 × 8192 pixels): one past it
// is refused by the size it declares, without the memory its decoding would take; one just
// within it still makes its thumbnail.
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "quicktime_plugin_test.h"

namespace kzvqt {
namespace {

using PictureBudgetTest = QuickTimePluginTest;

// Far below the 256 MB of one frame at the budget, let alone the 1 GB of a 16000 × 16000 one.
constexpr long kBoundedGrowthMB = 64;

long PeakVirtualMemoryKB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmPeak:", 0) == 0) return std::stol(line.substr(7));
  }
  return -1;
}

struct Outcome {
  long growthMB = -1;  // -1: the child failed
  uint32_t found = 0;
};

// How far the peak of virtual memory rose while `calls` ran, in MB, with what they found;
// run in a child process, whose peak starts at its size when it is forked, so that what
// this process once took does not count.
Outcome InChild(const std::function<uint32_t()>& calls) {
  int channel[2];
  if (pipe(channel) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    const long before = PeakVirtualMemoryKB();
    Outcome outcome;
    outcome.found = calls();
    const long after = PeakVirtualMemoryKB();
    outcome.growthMB = before < 0 || after < 0 ? -1 : (after - before) / 1024;
    const bool sent = write(channel[1], &outcome, sizeof outcome) == sizeof outcome;
    _exit(sent ? 0 : 1);
  }
  close(channel[1]);
  Outcome outcome;
  if (child < 0 || read(channel[0], &outcome, sizeof outcome) != sizeof outcome) outcome = {};
  close(channel[0]);
  int status = 0;
  if (child > 0 && (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)) {
    outcome = {};
  }
  return outcome;
}

// A block of 256 MB, mapped and unmapped: what the measure must see.
uint32_t TakeAndGiveBack() {
  constexpr size_t kSize = size_t(256) << 20;
  void* block = mmap(nullptr, kSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) return 0;
  munmap(block, kSize);
  return 1;
}

enum : uint32_t { kPictureFile = 1, kThumbnail = 2, kMovieFile = 4 };

TEST_F(PictureBudgetTest, PicturesPastTheBudgetAreRefusedByTheirDeclaredSize) {
  struct Case {
    const char* extension;
    int width, height;
  };
  const Case cases[] = {
      {"gif", 16000, 16000},  // 35 bytes: its logical screen, one 1 × 1 image
      {"png", 16000, 16000},
      {"bmp", 16000, 16000},
      {"jpg", 8192, 8193},  // one row past the budget, each of its pixels there
  };
  const Outcome control = InChild(TakeAndGiveBack);
  ASSERT_EQ(control.found, 1u);
  ASSERT_GE(control.growthMB, 256) << "the measure sees a block taken and given back";
  for (const Case& c : cases) {
    const std::string path = qtfixtures::DeclaredPicture(c.extension, c.width, c.height);
    SCOPED_TRACE(path);
    const Outcome outcome = InChild([&] {
      const Value item = Item(path);
      return (Call(item, "IsPictureFileKZV").boolean() ? kPictureFile : 0u) |
             (Call(item, "MakeThumbnailPictureKZV").isNil() ? 0u : kThumbnail) |
             (Call(item, "IsMovieFileKZV").boolean() ? kMovieFile : 0u);
    });
    ASSERT_GE(outcome.growthMB, 0) << "the child failed";
    EXPECT_EQ(outcome.found, kPictureFile) << "a picture file of a graphics importer, but no thumbnail and no movie";
    EXPECT_LT(outcome.growthMB, kBoundedGrowthMB) << "refused before it was decoded";
  }
}

TEST_F(PictureBudgetTest, PictureJustWithinTheBudgetMakesItsThumbnail) {
  const Value item = Item(qtfixtures::DeclaredPicture("jpg", 8192, 8192));
  EXPECT_TRUE(Call(item, "IsPictureFileKZV").boolean());
  const Value thumbnail = Call(item, "MakeThumbnailPictureKZV");
  ASSERT_FALSE(thumbnail.isNil());
  EXPECT_EQ(host().pictureWidth(thumbnail.object()), 80);
  EXPECT_EQ(host().pictureHeight(thumbnail.object()), 80);
  const uint32_t pixel = host().picturePixel(thumbnail.object(), 40, 40);
  for (int shift : {16, 8, 0}) {
    EXPECT_NEAR(static_cast<int>(pixel >> shift & 0xFF), 0x80, 3)
        << "mid-gray, as every block of it: " << std::hex << pixel;
  }
}

}  // namespace
}  // namespace kzvqt
