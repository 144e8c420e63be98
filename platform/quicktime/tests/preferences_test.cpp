// Atom containers, the preferences stored as atom containers, and access keys.
#include <windows.h>
#include <shlobj.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

#include <fixtures.h>
#include <kzv/temp_tree.h>

#include "quicktime_test.h"

namespace {

using PreferencesTest = QuickTimeTest;

// Puts the length in front as a single byte, so the text may have at most 255 characters.
// "KeyType" becomes a byte of value 7 and the seven letters.
std::string Pascal(const std::string& text) { return std::string(1, static_cast<char>(text.size())) + text; }

TEST_F(PreferencesTest, AtomContainersHoldTreesOfAtoms) {
  QTAtomContainer container = nullptr;
  ASSERT_EQ(QTNewAtomContainer(&container), noErr);
  // Type 0 counts children of all types, so further down it gives 3: two "cspd" atoms and one
  // "fldr".
  EXPECT_EQ(QTCountChildrenOfType(container, kParentAtomIsContainer, 0), 0);
  long speed = 5600;
  QTAtom first = 0, second = 0, folder = 0;
  ASSERT_EQ(QTInsertChild(container, kParentAtomIsContainer, Code("cspd"), 1, 0, 4, &speed, &first), noErr);
  // ID 0 lets the container choose a free ID. As 1 is taken by the first atom, this one gets 2,
  // which is checked below. Index 0 puts it after its sibling.
  ASSERT_EQ(QTInsertChild(container, kParentAtomIsContainer, Code("cspd"), 0, 0, 2, &speed, &second), noErr);
  // Type and ID together must be unique among the children of one parent.
  EXPECT_EQ(QTInsertChild(container, kParentAtomIsContainer, Code("cspd"), 1, 0, 0, nullptr, nullptr),
            duplicateAtomTypeAndIDErr);
  // Inserted without data, since an atom holds either data or children.
  ASSERT_EQ(QTInsertChild(container, kParentAtomIsContainer, Code("fldr"), 7, 0, 0, nullptr, &folder), noErr);
  EXPECT_EQ(QTInsertChild(container, folder, Code("name"), 1, 0, 5, const_cast<char*>("inner"), nullptr), noErr);
  EXPECT_EQ(QTCountChildrenOfType(container, kParentAtomIsContainer, Code("cspd")), 2);
  EXPECT_EQ(QTCountChildrenOfType(container, kParentAtomIsContainer, 0), 3);

  QTAtomID id = 0;
  QTAtom found = QTFindChildByIndex(container, kParentAtomIsContainer, Code("cspd"), 2, &id);
  EXPECT_EQ(id, 2) << "an ID of its own";
  short index = 0;
  EXPECT_EQ(QTFindChildByID(container, kParentAtomIsContainer, Code("cspd"), 2, &index), found);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(QTFindChildByIndex(container, kParentAtomIsContainer, Code("cspd"), 3, nullptr), 0);
  EXPECT_EQ(GetMoviesError(), cannotFindAtomErr);

  found = QTFindChildByIndex(container, kParentAtomIsContainer, Code("cspd"), 1, nullptr);
  long size = 0;
  Ptr data = nullptr;
  // The pointer leads into the container itself, so it is used before anything changes the
  // container.
  ASSERT_EQ(QTGetAtomDataPtr(container, found, &size, &data), noErr);
  EXPECT_EQ(size, 4);
  EXPECT_EQ(std::memcmp(data, &speed, 4), 0);
  long copied = 0, actual = 0;
  EXPECT_EQ(QTCopyAtomDataToPtr(container, found, false, 4, &copied, &actual), noErr);
  EXPECT_EQ(copied, 5600);
  // The atom has 4 bytes and the call allows 2. With false for the third argument, a size that
  // does not match is an error and not a partial copy.
  EXPECT_EQ(QTCopyAtomDataToPtr(container, found, false, 2, &copied, &actual), paramErr) << "more than there is room";
  long larger[2] = {};
  // With true the size is only an upper bound: 8 bytes are allowed, 4 are copied, and `actual`
  // tells how many.
  EXPECT_EQ(QTCopyAtomDataToPtr(container, found, true, 8, larger, &actual), noErr);
  EXPECT_EQ(actual, 4);

  const std::string longer(100, 'x');
  EXPECT_EQ(QTSetAtomData(container, found, 100, const_cast<char*>(longer.data())), noErr);
  // Atoms are positions in the container. The data before this one grew from 4 to 100 bytes, so
  // the position kept in `folder` no longer holds and the atom is looked up again by its ID.
  folder = QTFindChildByID(container, kParentAtomIsContainer, Code("fldr"), 7, nullptr);
  QTAtom name = QTFindChildByIndex(container, folder, Code("name"), 1, nullptr);
  char text[5] = {};
  EXPECT_EQ(QTCopyAtomDataToPtr(container, name, false, 5, text, nullptr), noErr) << "atoms after the change moved";
  EXPECT_EQ(std::string(text, 5), "inner");
  EXPECT_EQ(QTInsertChild(container, name, Code("sub "), 1, 0, 0, nullptr, nullptr), invalidAtomErr)
      << "an atom with data has no children";
  EXPECT_EQ(QTGetAtomDataPtr(container, folder + 3, &size, &data), invalidAtomErr) << "no atom starts there";
  EXPECT_EQ(QTDisposeAtomContainer(container), noErr);
}

// An ID of 0 asks for one not taken: the next after the largest, or, when the largest is the
// largest an ID can be (as a file may hold), the smallest one free.
TEST_F(PreferencesTest, AnIdOfItsOwnBesideTheLargestThereIs) {
  QTAtomContainer container = nullptr;
  ASSERT_EQ(QTNewAtomContainer(&container), noErr);
  const QTAtomID largest = 2147483647;
  for (const QTAtomID id : {largest, QTAtomID{1}, QTAtomID{3}}) {
    ASSERT_EQ(QTInsertChild(container, kParentAtomIsContainer, Code("sacc"), id, 0, 0, nullptr, nullptr), noErr);
  }
  QTAtom added = 0;
  ASSERT_EQ(QTInsertChild(container, kParentAtomIsContainer, Code("sacc"), 0, 0, 0, nullptr, &added), noErr);
  QTAtomID id = 0;
  EXPECT_EQ(QTFindChildByIndex(container, kParentAtomIsContainer, Code("sacc"), 4, &id), added);
  EXPECT_EQ(id, 2);
  EXPECT_EQ(QTCountChildrenOfType(container, kParentAtomIsContainer, Code("sacc")), 4);
  EXPECT_EQ(QTDisposeAtomContainer(container), noErr);
}

TEST_F(PreferencesTest, ContainersThatAreNone) {
  Handle garbage = HandleOf(std::string(40, '\x7F'));
  // A count of 0 also stands for an empty container; only the error tells the two apart.
  EXPECT_EQ(QTCountChildrenOfType(garbage, kParentAtomIsContainer, 0), 0);
  EXPECT_EQ(GetMoviesError(), invalidAtomContainerErr);
  QTAtomContainer container = nullptr;
  QTNewAtomContainer(&container);
  QTInsertChild(container, kParentAtomIsContainer, Code("abcd"), 1, 0, 0, nullptr, nullptr);
  (*container)[12 + 15] = 9;  // the root claims nine children
  // The claimed count is checked against what is there: nine children claimed, one inserted, so
  // the call fails and does not answer nine.
  EXPECT_EQ(QTCountChildrenOfType(container, kParentAtomIsContainer, 0), 0);
  EXPECT_EQ(GetMoviesError(), invalidAtomErr);
  DisposeHandle(garbage);
  QTDisposeAtomContainer(container);
}

TEST_F(PreferencesTest, PreferenceStoredAndReadBack) {
  QTAtomContainer preference = nullptr;
  EXPECT_EQ(GetQuickTimePreference(Code("cspd"), &preference), cannotFindAtomErr);
  EXPECT_EQ(preference, nullptr);
  for (long speed : {28800L, 56000L}) {
    QTAtomContainer value = nullptr;
    QTNewAtomContainer(&value);
    QTInsertChild(value, kParentAtomIsContainer, Code("cspd"), 1, 0, 4, &speed, nullptr);
    EXPECT_EQ(SetQuickTimePreference(Code("cspd"), value), noErr);
    QTDisposeAtomContainer(value);
    ASSERT_EQ(GetQuickTimePreference(Code("cspd"), &preference), noErr);
    long stored = 0;
    QTCopyAtomDataToPtr(preference, QTFindChildByIndex(preference, kParentAtomIsContainer, Code("cspd"), 1, nullptr),
                        false, 4, &stored, nullptr);
    EXPECT_EQ(stored, speed) << "the last one stored";
    QTDisposeAtomContainer(preference);
  }
  EXPECT_EQ(GetQuickTimePreference(Code("othr"), &preference), cannotFindAtomErr);

  const std::string file = qtfixtures::Scratch("preferences of PreferencesTest.PreferenceStoredAndReadBack") +
                           "/QuickTime Preferences";
  struct stat status;
  ASSERT_EQ(stat(file.c_str(), &status), 0) << "kept in a file of the user's";
  std::ofstream(file, std::ios::trunc) << "damaged";
  EXPECT_EQ(GetQuickTimePreference(Code("cspd"), &preference), invalidAtomContainerErr);
  QTAtomContainer fresh = nullptr;
  QTNewAtomContainer(&fresh);
  EXPECT_EQ(SetQuickTimePreference(Code("cspd"), fresh), noErr) << "a damaged file is started over";
  EXPECT_EQ(SetQuickTimePreference(Code("cspd"), reinterpret_cast<QTAtomContainer>(fresh + 1)), memWZErr);
  QTDisposeAtomContainer(fresh);
}

#ifndef _WIN32
// The XDG configuration folder, a folder of the test's own until it ends.
class OwnConfigurationFolder {
 public:
  OwnConfigurationFolder() {
    if (const char* before = std::getenv("XDG_CONFIG_HOME")) saved_ = before;
    setenv("XDG_CONFIG_HOME", tree_.path().c_str(), 1);
  }
  ~OwnConfigurationFolder() {
    if (saved_) {
      setenv("XDG_CONFIG_HOME", saved_->c_str(), 1);
    } else {
      unsetenv("XDG_CONFIG_HOME");
    }
  }

 private:
  kzv::TempTree tree_;
  std::optional<std::string> saved_;
};
#endif

// Where no test chose a folder: "kzv-quicktime" in the user's local application data, which
// on Linux is the XDG configuration folder, here one of the test's own. What was there
// before (Windows keeps the user's own) is left as it was.
TEST_F(PreferencesTest, KeptInTheUsersLocalApplicationData) {
#ifndef _WIN32
  const OwnConfigurationFolder configuration;
#endif
  char settings[MAX_PATH] = {};
  ASSERT_EQ(SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, settings), S_OK);
  const std::string folder = std::string(settings) + "/kzv-quicktime";
  const std::string file = folder + "/QuickTime Preferences";
  struct stat status;
  const bool existed = stat(file.c_str(), &status) == 0;
  const std::string previous = qtfixtures::ReadFile(file);

  qttest::setPreferencesFolder("");
  QTAtomContainer value = nullptr;
  QTNewAtomContainer(&value);
  EXPECT_EQ(SetQuickTimePreference(Code("kzvt"), value), noErr);
  QTDisposeAtomContainer(value);
  EXPECT_EQ(stat(file.c_str(), &status), 0) << file;
  QTAtomContainer stored = nullptr;
  EXPECT_EQ(GetQuickTimePreference(Code("kzvt"), &stored), noErr);
  QTDisposeAtomContainer(stored);

  if (existed) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << previous;
  } else {
    std::remove(file.c_str());
    std::error_code ignored;
    std::filesystem::remove(folder, ignored);  // unless it holds more
  }
}

TEST_F(PreferencesTest, AccessKeysForTheProcessAndTheSystem) {
  const std::string type = Pascal("KeyType");
  const auto* keyType = reinterpret_cast<ConstStr255Param>(type.data());
  Handle key = HandleOf("secret");
  Handle other = HandleOf("other");
  auto count = [&]() {
    QTAtomContainer keys = nullptr;
    QTGetAccessKeys(keyType, 0, &keys);
    const short n = QTCountChildrenOfType(keys, kParentAtomIsContainer, Code("akey"));
    QTDisposeAtomContainer(keys);
    return n;
  };
  EXPECT_EQ(QTRegisterAccessKey(keyType, 0, key), noErr);
  EXPECT_EQ(QTRegisterAccessKey(keyType, 0, key), noErr);
  EXPECT_EQ(QTRegisterAccessKey(keyType, kQTAccessKeySystemWide, other), noErr);
  EXPECT_EQ(count(), 2) << "a key registered twice counts once";
  EXPECT_EQ(QTUnregisterAccessKey(keyType, kQTAccessKeySystemWide, key), cannotFindAtomErr)
      << "it was registered for the process";
  EXPECT_EQ(QTUnregisterAccessKey(keyType, 0, key), noErr);
  qttest::reset();  // a new process, as far as keys go
  qttest::setPreferencesFolder(
      qtfixtures::Scratch("preferences of PreferencesTest.AccessKeysForTheProcessAndTheSystem"));
  EXPECT_EQ(count(), 1) << "the system-wide key stays";
  EXPECT_EQ(QTUnregisterAccessKey(keyType, kQTAccessKeySystemWide, other), noErr);
  EXPECT_EQ(count(), 0);
  EXPECT_EQ(QTRegisterAccessKey(keyType, 0, nullptr), paramErr);
  DisposeHandle(key);
  DisposeHandle(other);
}

}  // namespace
