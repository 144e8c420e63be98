// A program's use of the system utilities, run with the first, second, ... failure point
// failed until none is left: the sweep harness's kinds (host entries, host allocations,
// GlobalAlloc, failable Win32 calls, short writes), and here the mixer's calls and
// QuickTime's operations. At every point each answer is the right one or the failure value, the mixer
// is closed and nothing is left.
#include <sys/statvfs.h>

#include <windows.h>
#include <win32_test_control.h>
#include <win32_test_machine.h>
#include <win32_test_windows.h>

#include <quicktime_test_control.h>
#include <temp_tree.h>

#include <fstream>
#include <iterator>
#include <string>

#include "main_utilities_test.h"

namespace kzvmain {
namespace {

using rbhost::Host;

class SystemSweep : public MainUtilitiesTest {
 protected:
  void SetUp() override {
    MainUtilitiesTest::SetUp();
    zone_.set("XST-1");
    tree_.file("data.bin", 10);
    std::ofstream(tree_.path("input.txt"), std::ios::binary) << "typed";
    struct statvfs volume {};
    statvfs(tree_.path().c_str(), &volume);
    volumeBytes_ = static_cast<double>(volume.f_blocks) * volume.f_frsize;
  }
  // The standard handles on files of the tree for the length of a program.
  class Redirected {
   public:
    explicit Redirected(const rbhost::testing::TempTree& tree)
        : input_(CreateFileA(tree.path("input.txt").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                             nullptr)),
          output_(CreateFileA(tree.path("output.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr)) {
      SetStdHandle(STD_INPUT_HANDLE, input_);
      SetStdHandle(STD_OUTPUT_HANDLE, output_);
    }
    ~Redirected() {
      CloseHandle(input_);
      CloseHandle(output_);
    }
    Redirected(const Redirected&) = delete;
    Redirected& operator=(const Redirected&) = delete;

   private:
    HANDLE input_, output_;
  };

  // What a program does with the system utilities, each answer checked.
  // `failed` tells whether the run's failure point has been met so far.
  void RunProgram(Host& host, const std::function<bool()>& failed) {
    {
      Redirected redirected(tree_);
      const Value out(host.newObject("StdoutKZV"));
      if (!out.isNil()) host.call(out, "Write", {Value(host.string("swept"))});
      const Value in(host.newObject("StdinKZV"));
      if (!in.isNil()) {
        const Value read = host.call(in, "Read", {int32_t(100)});
        if (!read.isNil()) {
          EXPECT_EQ(read.text(), "typed");
        }
      }
    }
    const std::string written = Contents(tree_.path("output.txt"));
    EXPECT_TRUE(written.empty() || written == "swept") << written;

    const Value zone(host.newObject("TimeZoneKZV"));
    if (!zone.isNil()) {
      // A zone the system could not tell is read as UTC.
      const int32_t seconds = host.get(zone, "GmtDeltaTotalseconds").integer();
      EXPECT_TRUE(seconds == 3600 || (seconds == 0 && failed())) << seconds;
    }

    const Value keys(host.newObject("KeyCodesKZV"));
    if (!keys.isNil()) {
      const int32_t lastError = host.get(keys, "LastError").integer();
      EXPECT_TRUE(lastError == 0 || lastError == -1) << lastError;
      const Value name = host.get(keys, "Name");
      if (!name.isNil()) {
        EXPECT_EQ(name.text(), "00000409");
      }
      EXPECT_EQ(host.call(keys, "AsciiToKeyCode", {int32_t('a')}).integer(), 0x41);
    }

    host.callGlobal("SetSoundVolumeKZV", {0.5});
    const double volume = host.callGlobal("GetSoundVolumeKZV").number();
    EXPECT_TRUE(volume == 0.0 || volume == 32767 / 65535.0 || volume == 0xC000 / 65535.0) << volume;
    host.callGlobal("SetSoundMuteKZV", {true});
    host.callGlobal("GetSoundMuteKZV");

    const Value font = host.callGlobal("SystemFontKZV");
    if (!font.isNil()) {
      EXPECT_EQ(font.text(), "System");
    }

    const Value file(host.folderItem(tree_.path("data.bin")));
    const double size = host.call(file, "VolumeSizeKZV").number();
    EXPECT_TRUE(size == -1.0 || size == volumeBytes_) << size;
    // A file that cannot be opened exclusively, for whatever reason, is reported as open.
    const bool open = host.call(file, "IsFileDataForkOpenReadWriteKZV").boolean();
    EXPECT_TRUE(!open || failed());
    const Value record = host.call(file, "FSSpecKZV");
    if (!record.isNil()) {
      const Value again = host.callGlobal("NewFolderItemFSSpecKZV", {record});
      if (!again.isNil()) {
        EXPECT_EQ(host.folderItemPath(again.object()), tree_.path("data.bin"));
      }
    }
    win32test::useVirtualClock(0);
    host.callGlobal("DelayKZV", {0.1});
  }

  // Runs the program with failure point n = 1, 2, ... armed by `arm` until `reached`
  // says the armed failure did not happen; for the kinds the sweep harness does not arm.
  template <typename Arm, typename Reached>
  unsigned SweepOf(const std::string& kind, Arm arm, Reached reached) {
    for (unsigned n = 1;; ++n) {
      Restart(5.9);
      arm(n);
      RunProgram(host(), reached);
      const bool failed = reached();
      arm(0);
      SCOPED_TRACE(kind + " point " + std::to_string(n));
      ExpectNothingLeaked();
      EXPECT_EQ(win32test::openMixers(), 0u);
      if (!failed || ::testing::Test::HasFailure()) {
        std::cout << "[ sweep    ] system utilities: " << n - 1 << " " << kind << "\n";
        return n - 1;
      }
    }
  }

  static std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  rbhost::testing::TempTree tree_;
  ZoneOfTest zone_;
  double volumeBytes_ = 0;
};

TEST_F(SystemSweep, HarnessKinds) {
  Sweep("system utilities", [&](Host& host, const rbhost::testing::SweepPoint& point) {
    RunProgram(host, [&] { return point.hit(); });
  });
}

TEST_F(SystemSweep, MixerCalls) {
  // Each sound method opens the mixer and takes three more steps.
  EXPECT_EQ(SweepOf("mixer call", [](unsigned n) { win32test::failAnyMixerCall(n); }, win32test::anyMixerCallFailed),
            16u);
}

TEST_F(SystemSweep, QuickTimeOperations) {
  // Each record takes one conversion; idle time is no failure point.
  EXPECT_EQ(SweepOf("QuickTime operation", [](unsigned n) { qttest::failAnyOperation(n, -43); },
                    qttest::operationFailed),
            2u);
}

}  // namespace
}  // namespace kzvmain
