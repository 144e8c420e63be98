// A program's use of every system utility, run with the first, second, ... failure point
// failed until none is left, for every kind of the sweep harness (host entries, host
// allocations, each library's failable calls, the mixer's and QuickTime's operations among
// them, short writes). Until the run's point is reached every answer is the correct one;
// once it is, an answer may also be its failure value. The mixer is closed and nothing is
// left after every run.
#include <sys/statvfs.h>

#include <windows.h>
#include <win32_display_test_control.h>
#include <win32_test_control.h>
#include <win32_test_machine.h>

#include <kzv/temp_tree.h>
#include <quicktime_test_control.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

#include "main_utilities_test.h"

namespace kzvmain {
namespace {

using rbhost::Host;
using MaybeText = std::optional<std::string>;  // nil as nullopt

MaybeText TextOf(const Value& value) { return value.isNil() ? MaybeText() : MaybeText(value.text()); }

// The checks of a run's answers against `hit`, which tells whether the run's failure point
// has been reached so far; each answer is noted in `parts` against the correct one.
class Answers {
 public:
  explicit Answers(std::function<bool()> hit) : hit_(std::move(hit)) {}

  bool hit() const { return hit_(); }
  const rbhost::testing::SweepAnswer& parts() const { return parts_; }

  // An answer with a failure value.
  template <typename T>
  void Expect(const char* what, const T& answer, const T& correct, const T& failure) {
    parts_.part(what, answer, correct);
    if (hit()) {
      EXPECT_TRUE(answer == correct || answer == failure)
          << what << ": " << ::testing::PrintToString(answer) << ", neither " << ::testing::PrintToString(correct)
          << " nor the failure value " << ::testing::PrintToString(failure);
    } else {
      EXPECT_EQ(answer, correct) << what;
    }
  }
  // A figure that moves as others use the machine: within `tolerance` of `correct`.
  void ExpectNear(const char* what, double answer, double correct, double tolerance, double failure) {
    parts_.part(what, std::abs(answer - correct) <= tolerance);
    if (hit() && answer == failure) return;
    EXPECT_NEAR(answer, correct, tolerance) << what;
  }

 private:
  std::function<bool()> hit_;
  rbhost::testing::SweepAnswer parts_;
};

class SystemSweep : public MainUtilitiesTest {
 protected:
  // The standard handles stay open on files of the tree for the whole test, so that no
  // failure point is spent on opening them: each run appends one line of input and reads
  // one, and finds its output after what the runs before it wrote.
  void SetUp() override {
    MainUtilitiesTest::SetUp();
    zone_.set("XST-1");
    tree_.file("data.bin", 10);
    std::ofstream(tree_.path("input.txt"), std::ios::binary).flush();
    input_ = CreateFileA(tree_.path("input.txt").c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
    output_ = CreateFileA(tree_.path("output.txt").c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0,
                          nullptr);
    ASSERT_NE(input_, INVALID_HANDLE_VALUE);
    ASSERT_NE(output_, INVALID_HANDLE_VALUE);
  }
  void TearDown() override {
    MainUtilitiesTest::TearDown();  // counts the two handles as open from the start
    CloseHandle(input_);
    CloseHandle(output_);
  }

  // What a program does with the system utilities, each answer checked.
  void RunProgram(Host& host, Answers& answers) {
    StandardStreams(host, answers);
    TimeZone(host, answers);
    KeyCodes(host, answers);
    Sound(host, answers);
    Desktop(host, answers);
    FolderItems(host, answers);
    Waiting(host);
    EXPECT_EQ(win32test::openMixers(), 0u);
  }

  void StandardStreams(Host& host, Answers& answers) {
    SetStdHandle(STD_INPUT_HANDLE, input_);
    SetStdHandle(STD_OUTPUT_HANDLE, output_);
    std::ofstream(tree_.path("input.txt"), std::ios::binary | std::ios::app) << kLine;
    const std::string before = Contents(tree_.path("output.txt"));

    const Value out(host.newObject("StdoutKZV"));
    answers.Expect("New StdoutKZV", out.isNil(), false, true);
    if (!out.isNil()) host.call(out, "Write", {Value(host.string(kLine))});
    // A write cut short goes on with the rest; one that failed wrote nothing.
    answers.Expect("output", Contents(tree_.path("output.txt")).substr(before.size()), std::string(kLine),
                   std::string());

    const Value in(host.newObject("StdinKZV"));
    answers.Expect("New StdinKZV", in.isNil(), false, true);
    if (!in.isNil()) {
      // One line: a read that failed leaves its line for the next run.
      answers.Expect("Read", TextOf(host.call(in, "Read", {int32_t(sizeof kLine - 1)})), MaybeText(kLine), MaybeText());
      EXPECT_TRUE(host.call(in, "Read", {int32_t(0)}).isNil());
    }
  }

  void TimeZone(Host& host, Answers& answers) {
    const Value zone(host.newObject("TimeZoneKZV"));
    answers.Expect("New TimeZoneKZV", zone.isNil(), false, true);
    if (zone.isNil()) return;
    const auto field = [&](const char* name) { return host.get(zone, name).integer(); };
    // A zone the system could not tell is read as UTC.
    const std::array<int32_t, 4> fields{field("GmtDeltaTotalseconds"), field("GmtDeltaHours"),
                                        field("GmtDeltaMinutes"), field("GmtDeltaSeconds")};
    answers.Expect("TimeZoneKZV", fields, {3600, 1, 0, 0}, {0, 0, 0, 0});
    EXPECT_EQ(host.get(zone, "Latitude").number(), 0.0);
    EXPECT_EQ(host.get(zone, "Longitude").number(), 0.0);
  }

  void KeyCodes(Host& host, Answers& answers) {
    const Value keys(host.newObject("KeyCodesKZV"));
    answers.Expect("New KeyCodesKZV", keys.isNil(), false, true);
    if (keys.isNil()) return;
    answers.Expect("LastError", host.get(keys, "LastError").integer(), 0, -1);
    answers.Expect("Name", TextOf(host.get(keys, "Name")), MaybeText("00000409"), MaybeText());
    host.call(keys, "Update");
    EXPECT_EQ(host.get(keys, "LastError").integer(), 0);
    host.set(keys, "State", Value(7));
    EXPECT_EQ(host.get(keys, "State").integer(), 7);

    const auto ask = [&](const char* method, int32_t argument) { return host.call(keys, method, {argument}); };
    EXPECT_EQ(ask("AsciiToKeyCode", 'a').integer(), 'A');
    EXPECT_EQ(ask("AsciiToKeyCode", '!').integer(), '1');
    EXPECT_EQ(ask("KeyCodeToAscii", VK_OEM_1).integer(), ';');
    EXPECT_EQ(ask("KeyCodeToAsciiWithSecondKeyCode", 'A').integer(), 'A');
    EXPECT_FALSE(ask("TestForKeyDown", VK_SHIFT).boolean());
    EXPECT_FALSE(ask("TestForAsciiKeyDown", '!').boolean());
    win32test::holdKey(VK_SHIFT);
    win32test::holdKey('1');
    EXPECT_TRUE(ask("TestForKeyDown", VK_SHIFT).boolean());
    EXPECT_TRUE(ask("TestForAsciiKeyDown", '!').boolean());
    EXPECT_FALSE(ask("TestForKeyDown", 'A').boolean());
  }

  // The mixer's state after each setter: the value written, or the one before when the
  // setter failed.
  void Sound(Host& host, Answers& answers) {
    host.callGlobal("SetSoundVolumeKZV", {0.5});
    const std::array<DWORD, 2> volume = win32test::speakerVolume();
    answers.Expect("speaker volume", volume, {32767, 32767}, {kStartVolume, kStartVolume});
    answers.Expect("GetSoundVolumeKZV", host.callGlobal("GetSoundVolumeKZV").number(), volume[0] / 65535.0, 0.0);

    host.callGlobal("SetSoundMuteKZV", {true});
    const bool muted = win32test::speakerMuted();
    answers.Expect("speakers muted", muted, true, false);
    answers.Expect("GetSoundMuteKZV", host.callGlobal("GetSoundMuteKZV").boolean(), muted, false);
  }

  void Desktop(Host& host, Answers& answers) {
    const int shown = win32test::cursorDisplayCount();
    host.callGlobal("HideCursorKZV");
    host.callGlobal("HideCursorKZV");
    EXPECT_EQ(win32test::cursorDisplayCount(), shown - 2);
    host.callGlobal("ShowCursorKZV");
    host.callGlobal("ObscureCursorKZV");
    host.callGlobal("FlashMenuBarKZV");
    EXPECT_EQ(win32test::cursorDisplayCount(), shown - 1);
    host.callGlobal("ShowCursorKZV");
    EXPECT_EQ(win32test::cursorDisplayCount(), shown);

    answers.Expect("SystemFontKZV", TextOf(host.callGlobal("SystemFontKZV")), MaybeText("System"), MaybeText());
    EXPECT_EQ(host.callGlobal("GetDoubleClickIntervalKZV").integer(), 30);
  }

  void FolderItems(Host& host, Answers& answers) {
    const std::string path = tree_.path("data.bin");
    const Value file(host.folderItem(path));
    struct statvfs volume {};
    ASSERT_EQ(statvfs(path.c_str(), &volume), 0);
    const double total = static_cast<double>(volume.f_blocks) * volume.f_frsize;
    const double free = static_cast<double>(volume.f_bfree) * volume.f_frsize;
    const auto number = [&](const char* method) { return host.call(file, method).number(); };
    answers.Expect("VolumeSizeKBKZV", host.call(file, "VolumeSizeKBKZV").integer(),
                   static_cast<int32_t>(static_cast<uint32_t>(total / 1024)), -1);
    answers.Expect("VolumeSizeKZV", number("VolumeSizeKZV"), total, -1.0);
    answers.ExpectNear("VolumeFreeSizeKBKZV", number("VolumeFreeSizeKBKZV"), free / 1024, kFreeSpaceDrift / 1024, -1.0);
    answers.ExpectNear("VolumeFreeSizeKZV", number("VolumeFreeSizeKZV"), free, kFreeSpaceDrift, -1.0);
    answers.Expect("IsFileDataForkOpenReadWriteKZV", host.call(file, "IsFileDataForkOpenReadWriteKZV").boolean(),
                   false, true);

    const Value record = host.call(file, "FSSpecKZV");
    answers.Expect("FSSpecKZV", record.isNil(), false, true);
    if (!record.isNil()) {
      EXPECT_EQ(host.memoryBlockSize(record.object()), 262);
      const Value again = host.callGlobal("NewFolderItemFSSpecKZV", {record});
      const MaybeText againPath = again.isNil() ? MaybeText() : MaybeText(host.folderItemPath(again.object()));
      answers.Expect("NewFolderItemFSSpecKZV", againPath, MaybeText(path), MaybeText());
    }
    EXPECT_TRUE(host.callGlobal("NewFolderItemFSSpecKZV", {Value::nil()}).isNil());

    // The answers that are the same whatever happens.
    EXPECT_TRUE(host.call(file, "FSRefKZV").isNil());
    std::vector<Value> name{Value(host.string("kept"))};
    EXPECT_TRUE(host.call(file, "FSRefNameKZV", name).isNil());
    EXPECT_EQ(name[0].text(), "kept");
    EXPECT_EQ(host.call(file, "FlushVolumeKZV").integer(), -1);
    EXPECT_FALSE(host.call(file, "IsFileResourceForkOpenReadWriteKZV").boolean());
    EXPECT_TRUE(host.callGlobal("NewFolderItemFSRefKZV", {Value::nil()}).isNil());
    EXPECT_TRUE(host.callGlobal("NewFolderItemFSRefNameKZV", {Value::nil(), name[0]}).isNil());
  }

  // On the virtual clock, where each of the two 50 ms steps of a wait of 0.1 s is a Sleep.
  void Waiting(Host& host) {
    win32test::useVirtualClock(0);
    const int yields = host.yieldCount();
    host.callGlobal("DelayKZV", {-1.0});
    host.callGlobal("DelayKZV", {0.1});
    EXPECT_EQ(GetTickCount(), 100u);
    EXPECT_EQ(host.yieldCount() - yields, 2);
  }

  // A sweep's operation: the program, each answer noted.
  rbhost::testing::SweepOperation Program() {
    return [this](Host& host, const rbhost::testing::SweepPoint& point) {
      Answers answers([&point] { return point.hit(); });
      RunProgram(host, answers);
      return answers.parts();
    };
  }

  static std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  static constexpr char kLine[] = "typed\n";
  static constexpr DWORD kStartVolume = 0xC000;  // the simulated speakers' own

  kzv::TempTree tree_;
  ZoneOfTest zone_;
  HANDLE input_ = INVALID_HANDLE_VALUE, output_ = INVALID_HANDLE_VALUE;
};

TEST_F(SystemSweep, EveryKind) {
  const rbhost::testing::SweepCounts counts = Sweep("system utilities", Program());
  // Each sound method opens the mixer and takes three more steps.
  EXPECT_EQ(counts.of("winmm call"), 16u);
  // Each record takes one conversion; idle time is no failure point.
  EXPECT_EQ(counts.of("QuickTime call"), 2u);
}

}  // namespace
}  // namespace kzvmain
