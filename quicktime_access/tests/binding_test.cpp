// The binding: where it looks for "QuickTime.qts", what it does with what it finds, and
// -2095 with a new attempt on the next call while QuickTime is missing. A binding keeps
// what it bound for the life of its process, so each case runs in a process of its own.
#include <gtest/gtest.h>

#include <qt/QuickTime.h>
#include <win32_test_control.h>
#include <win32_test_folders.h>

#include <kzv/temp_tree.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

const char kQuickTimeKey[] = "Software\\Apple Computer, Inc.\\QuickTime";

// The answer of the probe libraries' dispatchers, and of ours (no error yet).
constexpr OSErr kCurrentProbe = 1234;
constexpr OSErr kOldestAcceptedProbe = 702;
constexpr OSErr kOldProbe = 65;

std::string Probe(const char* name) { return std::string(KZV_PROBES) + "/" + name; }

class Folder {
 public:
  // Removed by the process of a case, which ends without running destructors.
  void remove() { tree_.removeAll(); }
  // A folder inside, holding the named probe's library unless `probe` is null.
  std::string with(const std::string& relative, const char* probe) {
    tree_.folder(relative);
    if (probe != nullptr) tree_.link(relative + "/QuickTime.qts", Probe(probe) + "/QuickTime.qts");
    return tree_.path(relative);
  }
  std::string path() const { return tree_.path(); }

 private:
  kzv::TempTree tree_;
};

void SetValue(const char* name, const std::string& value) {
  win32test::setRegistryString(HKEY_LOCAL_MACHINE, kQuickTimeKey, name, value);
}
void RemoveValue(const char* name) { win32test::deleteRegistryValue(HKEY_LOCAL_MACHINE, kQuickTimeKey, name); }

// Which library the binding reached: the probe's answer, ours (noErr) or -2095.
OSErr Reached() { return GetMoviesError(); }

class BindingTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }

  // Runs the case in a process of its own; a failed check there prints and exits 1.
  void InOwnProcess(const std::function<void()>& scenario) {
    EXPECT_EXIT(
        {
          win32test::reset();
          scenario();
          folder.remove();
          std::exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
  }

  struct Case {
    const char* what;
    std::function<void(Folder&)> arrange;
  };
  // Each arrangement of the folders finds the current probe library.
  void ExpectEachFindsTheLibrary(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      InOwnProcess([&] {
        c.arrange(folder);
        EXPECT_EQ(Reached(), kCurrentProbe);
      });
    }
  }

  Folder folder;
};

TEST_F(BindingTest, InstalledLibraryThroughTheRegistry) {
  InOwnProcess([] {
    EXPECT_EQ(EnterMovies(), noErr);
    EXPECT_EQ(Reached(), noErr);
    Handle handle = NewHandle(4);
    EXPECT_NE(handle, nullptr);
    DisposeHandle(handle);
  });
}

TEST_F(BindingTest, FirstExistingFolderOfTheInstallation) {
  ExpectEachFindsTheLibrary({
      {"QTSysDir missing: the second value", [](Folder& f) {
         SetValue("QTSysDir", f.path() + "\\absent");
         SetValue("QuickTime.qts folder", f.with("second", "probe_current"));
       }},
      {"a folder with its trailing backslash", [](Folder& f) {
         SetValue("QTSysDir", f.with("first", "probe_current") + "\\");
       }},
      {"neither value: the system directory", [](Folder& f) {
         RemoveValue("QTSysDir");
         win32test::setSystemDirectory(f.with("system32", "probe_current"));
       }},
  });
}

TEST_F(BindingTest, SecondAttempt) {
  ExpectEachFindsTheLibrary({
      {"from QTExtDir", [](Folder& f) {
         SetValue("QTSysDir", f.with("empty", nullptr));
         SetValue("QTExtDir", f.with("extensions", "probe_current"));
       }},
      {"from the system directory's QuickTime folder", [](Folder& f) {
         RemoveValue("QTSysDir");
         win32test::setSystemDirectory(f.with("system32", nullptr));
         f.with("system32/QuickTime", "probe_current");
       }},
  });
}

TEST_F(BindingTest, MissingLibraryAnswers2095UntilItAppears) {
  InOwnProcess([&] {
    RemoveValue("QTSysDir");
    win32test::setSystemDirectory(folder.with("system32", nullptr));
    EXPECT_EQ(Reached(), qtmlDllLoadErr);
    EXPECT_EQ(EnterMovies(), qtmlDllLoadErr);
    EXPECT_EQ(NewHandle(4), nullptr) << "an operation that answers a value answers nothing";
    EXPECT_EQ(GetHandleSize(nullptr), 0);
    SetValue("QTSysDir", folder.with("installed", "probe_current"));
    EXPECT_EQ(Reached(), kCurrentProbe) << "tried again on the next call";
  });
}

TEST_F(BindingTest, LibraryWithoutDispatcherIsGivenBackAndTriedAgain) {
  InOwnProcess([&] {
    SetValue("QTSysDir", folder.with("broken", "probe_without_dispatcher"));
    EXPECT_EQ(Reached(), qtmlDllLoadErr);
    EXPECT_EQ(GetModuleHandleA("QuickTime.qts"), nullptr) << "the library was freed again";
    SetValue("QTSysDir", folder.with("fixed", "probe_current"));
    EXPECT_EQ(Reached(), kCurrentProbe);
  });
}

TEST_F(BindingTest, FileVersionOfALibraryItLoadsItself) {
  InOwnProcess([&] {
    SetValue("QTSysDir", folder.with("old", "probe_old"));
    EXPECT_EQ(Reached(), qtmlDllLoadErr) << "older than 7.0.2";
    EXPECT_EQ(GetModuleHandleA("QuickTime.qts"), nullptr);
    SetValue("QTSysDir", folder.with("oldest", "probe_oldest_accepted"));
    EXPECT_EQ(Reached(), kOldestAcceptedProbe) << "7.0.2 itself is accepted";
  });
}

TEST_F(BindingTest, CopyAlreadyLoadedIsUsedAsItIs) {
  InOwnProcess([&] {
    HMODULE loaded = LoadLibraryA((folder.with("host", "probe_old") + "/QuickTime.qts").c_str());
    ASSERT_NE(loaded, nullptr);
    RemoveValue("QTSysDir");
    win32test::setSystemDirectory(folder.with("system32", nullptr));
    EXPECT_EQ(Reached(), kOldProbe) << "no search, no version check";
    EXPECT_TRUE(FreeLibrary(loaded));
    EXPECT_EQ(Reached(), kOldProbe) << "the binding holds a reference of its own";
  });
}

}  // namespace
