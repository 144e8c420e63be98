// The files QuickTime keeps the connection speed and the system-wide access keys in: a
// damaged one is started over by the next change, which then succeeds; one that cannot be
// written answers the failure.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "quicktime_plugin_test.h"

namespace kzvqt {
namespace {

constexpr int32_t kSystemWide = kQTAccessKeySystemWide;

class PreferenceFilesTest : public QuickTimePluginTest {
 protected:
  std::string PathOf(const std::string& file) const { return preferencesFolder_ + "/" + file; }

  // Through the plug-in: the first value stored in a file (0) or the next (1), and whether
  // it is read back.
  static int32_t Speed(int which) { return which == 0 ? 28800 : 56000; }
  static const char* KeyOf(int which) { return which == 0 ? "old" : "new"; }
  bool StoreSpeed(int which) { return Global("QuickTimeSetUsersConnectionSpeedKZV", {Speed(which)}).boolean(); }
  bool HoldsSpeed(int which) { return Global("QuickTimeGetUsersConnectionSpeedKZV").integer() == Speed(which); }
  int32_t Key(const char* method, const char* key) {
    return Global(method, {Text("KeyType"), kSystemWide, Text(key)}).integer();
  }
  bool RegisterKey(int which) { return Key("QTRegisterAccessKeyKZV", KeyOf(which)) == noErr; }
  bool HoldsKey(int which) { return Key("QTUnregisterAccessKeyKZV", KeyOf(which)) == noErr; }

  struct File {
    const char* name;
    bool (PreferenceFilesTest::*store)(int which);
    bool (PreferenceFilesTest::*holds)(int which);
  };
  static constexpr File kFiles[] = {
      {"QuickTime Preferences", &PreferenceFilesTest::StoreSpeed, &PreferenceFilesTest::HoldsSpeed},
      {"QuickTime Access Keys", &PreferenceFilesTest::RegisterKey, &PreferenceFilesTest::HoldsKey},
  };
};

uint32_t WordAt(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes.at(at + i));
  return value;
}

void PutWord(std::string& bytes, size_t at, uint32_t value) {
  for (size_t i = 0; i < 4; ++i) bytes.at(at + i) = static_cast<char>(value >> (24 - 8 * i));
}

void PutCount(std::string& bytes, size_t atom, uint16_t count) {
  bytes.at(atom + 14) = static_cast<char>(count >> 8);
  bytes.at(atom + 15) = static_cast<char>(count);
}

// A container's header is 12 bytes; its root atom follows, and the root's first child
// follows the root's 20-byte header.
constexpr size_t kRoot = 12;
constexpr size_t kChild = kRoot + 20;

TEST_F(PreferenceFilesTest, DamagedFilesAreStartedOverByTheNextChange) {
  struct Damage {
    const char* what;
    std::function<void(std::string&)> apply;
  };
  const Damage damages[] = {
      {"a child cut short",
       [](std::string& bytes) {
         bytes.resize(bytes.size() - 4);
         PutWord(bytes, kRoot, WordAt(bytes, kRoot) - 4);
       }},
      {"a child's size past its parent", [](std::string& bytes) { PutWord(bytes, kChild, WordAt(bytes, kChild) + 4); }},
      {"a count past the children", [](std::string& bytes) { PutCount(bytes, kRoot, 2); }},
      {"a count short of the children: the root holding data", [](std::string& bytes) { PutCount(bytes, kRoot, 0); }},
      {"a child claiming a child of its own", [](std::string& bytes) { PutCount(bytes, kChild, 1); }},
      {"garbage after a sound root", [](std::string& bytes) { bytes += std::string(16, '\x5A'); }},
      {"garbage inside the root, after its children",
       [](std::string& bytes) {
         bytes += std::string(16, '\x5A');
         PutWord(bytes, kRoot, WordAt(bytes, kRoot) + 16);
       }},
  };
  for (const File& file : kFiles) {
    for (const Damage& damage : damages) {
      SCOPED_TRACE(std::string(file.name) + ", " + damage.what);
      const std::string path = PathOf(file.name);
      std::filesystem::remove(path);
      ASSERT_TRUE((this->*file.store)(0));
      std::string bytes = qtfixtures::ReadFile(path);
      ASSERT_GT(bytes.size(), kChild + 20);
      damage.apply(bytes);
      std::ofstream(path, std::ios::binary | std::ios::trunc)
          .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      EXPECT_TRUE((this->*file.store)(1)) << "the change succeeds";
      EXPECT_TRUE((this->*file.holds)(1)) << "and is read back";
    }
  }
}

TEST_F(PreferenceFilesTest, FileThatCannotBeWrittenAnswersTheFailure) {
  for (const File& file : kFiles) {
    SCOPED_TRACE(file.name);
    const std::string path = PathOf(file.name);
    ASSERT_TRUE((this->*file.store)(0));
    // The disk full as the file is written: what is written beside it goes nowhere.
    std::filesystem::create_symlink("/dev/full", path + ".new");
    EXPECT_FALSE((this->*file.store)(1));
    EXPECT_FALSE(std::filesystem::is_symlink(path + ".new")) << "nothing left beside it";
    ASSERT_FALSE(std::filesystem::is_symlink(path)) << "nothing put in its place";
    EXPECT_TRUE((this->*file.holds)(0)) << "the file as it was";

    std::filesystem::remove(path);
    std::filesystem::create_directories(path + "/in the way");  // a folder in the file's place
    EXPECT_FALSE((this->*file.store)(1));
  }
  EXPECT_EQ(Key("QTRegisterAccessKeyKZV", "new"), ioErr) << "QuickTime's code";
  EXPECT_EQ(Global("QuickTimeGetUsersConnectionSpeedKZV").integer(), 2800) << "no preference to be read";
}

}  // namespace
}  // namespace kzvqt
