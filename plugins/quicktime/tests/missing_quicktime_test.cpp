// The plug-in while QuickTime cannot be found, and once it can. A binding keeps what
// it bound for the life of its process, so the case runs in a process of its own.
#include <win32_test_control.h>
#include <win32_test_folders.h>

#include <cstdlib>
#include <filesystem>

#include "quicktime_plugin_test.h"

namespace kzvqt {
namespace {

const char kQuickTimeKey[] = "Software\\Apple Computer, Inc.\\QuickTime";

// Runs in the process of its own: the checks, then the exit code that tells of them.
void WithoutQuickTimeThenWithIt() {
  win32test::reset();
  win32test::deleteRegistryValue(HKEY_LOCAL_MACHINE, kQuickTimeKey, "QTSysDir");
  const std::string empty = qtfixtures::Scratch("no system folder here");
  std::filesystem::create_directories(empty);
  win32test::setSystemDirectory(empty);
  const QuickTimeCounts atStart = QuickTimeCounts::Now();
  {
    rbhost::Host host;
    host.load(rbhost::testing::PluginPath("KZVQuickTimePlugin"));
    {
      std::vector<Value> none;
      EXPECT_EQ(host.callGlobal("LastQuickTimeErrorKZV", none).integer(), qtmlDllLoadErr);
      EXPECT_EQ(host.callGlobal("QuickTimeGetUsersConnectionSpeedKZV", none).integer(), 2800);
      std::vector<Value> open = {Value(host.folderItem(qtfixtures::Simple()))};
      EXPECT_TRUE(host.call(open[0], "OpenAsMovieKZV", none).isNil());
      std::vector<Value> key = {Value(host.string("type")), 0, Value(host.string("key"))};
      EXPECT_EQ(host.callGlobal("QTRegisterAccessKeyKZV", key).integer(), qtmlDllLoadErr);

      win32test::setRegistryString(HKEY_LOCAL_MACHINE, kQuickTimeKey, "QTSysDir", win32test::quickTimeFolder());
      EXPECT_EQ(host.callGlobal("LastQuickTimeErrorKZV", none).integer(), noErr) << "found on the next call";
      EXPECT_EQ(host.callGlobal("QTRegisterAccessKeyKZV", key).integer(), noErr);
      EXPECT_EQ(host.callGlobal("QTUnregisterAccessKeyKZV", key).integer(), noErr);
      EXPECT_TRUE(host.call(open[0], "OpenAsMovieKZV", none).isNil()) << "the movie toolbox was never entered";
      std::vector<Value> fromString = {Value(host.string(qtfixtures::ReadFile(qtfixtures::Simple()))), Value(),
                                       Value()};
      EXPECT_TRUE(host.callGlobal("OpenMovieFromStringKZV", fromString).isNil()) << "QuickTime was not ready";
    }
    EXPECT_EQ(host.liveObjects(), 0u) << "host objects left";
    EXPECT_EQ(host.liveStrings(), 0u) << "host strings left";
    EXPECT_TRUE(host.faults().empty());
  }
  const QuickTimeCounts now = QuickTimeCounts::Now();
  EXPECT_TRUE(now == atStart) << "QuickTime has " << Describe(now) << " alive, against " << Describe(atStart);
  EXPECT_EQ(qttest::liveDataHandlers(), 0u);
  std::exit(::testing::Test::HasFailure() ? 1 : 0);
}

TEST(MissingQuickTimeTest, EveryCallAnswersItsFailureUntilQuickTimeAppears) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(WithoutQuickTimeThenWithIt(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace kzvqt
