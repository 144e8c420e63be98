// DirectorySizeKZV and FolderItem.CalculateDirectorySizeKZV, driven as a program drives
// them: by declared names through the substitute host.
#include <windows.h>
#include <win32_test_control.h>

#include <kzv/temp_tree.h>
#include <plugin_test.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using rbhost::ObjectRef;
using rbhost::Value;
using kzv::TempTree;

class DirectorySizeTest : public rbhost::testing::PluginTest {
 protected:
  DirectorySizeTest() : PluginTest("KZVDirectorySizePlugin") {}

  // Goes through the folder item's method, which creates the object itself, so no option can be
  // set before the walk. Ticks default to 0, which means the walk does not yield. A failed walk
  // comes back as nil.
  Value Calculate(const std::string& path, bool recursive = true, int32_t ticks = 0) {
    return host().call(host().folderItem(path), "CalculateDirectorySizeKZV", {recursive, ticks});
  }
  ObjectRef NewSizer() { return host().newObject("DirectorySizeKZV"); }
  // Walks with an object the test already holds, so options can be set beforehand and the totals
  // can be read even after a failure.
  bool Update(const ObjectRef& sizer, const Value& folder, bool recursive = true, int32_t ticks = 0) {
    return host().call(sizer, "Update", {folder, recursive, ticks}).boolean();
  }
  int32_t Int(const Value& object, const char* property) { return host().get(object, property).integer(); }
  double Size(const Value& object, const char* property) { return host().get(object, property).number(); }
};

TEST_F(DirectorySizeTest, CountsAndSumsVisibleAndHiddenFiles) {
  TempTree tree;
  tree.file("a", 10).file("b", 20).file(".hidden", 5);
  Value result = Calculate(tree.path());
  ASSERT_FALSE(result.isNil());

  // The value is a double so that one table can hold counts and sizes alike; the loop reads both
  // kinds through number().
  struct Expected {
    const char* property;
    double value;
  };
  // The visible files give 10 + 20 = 30 and the hidden one 5, hence 35 in all. FolderCount is 0
  // because the folder being walked does not count itself.
  const Expected cases[] = {
      {"VisibleFilesCount", 2}, {"HiddenFilesCount", 1}, {"FilesCount", 3}, {"ItemCount", 3},
      {"FolderCount", 0}, {"HiddenItemCount", 1}, {"VisibleItemCount", 2},
      {"LogicalDataForkSize", 35}, {"PhysicalDataForkSize", 35}, {"LogicalResourceForkSize", 0},
      {"PhysicalResourceForkSize", 0}, {"LogicalTotalSize", 35}, {"PhysicalTotalSize", 35},
      {"HiddenLogicalDataForkSize", 5}, {"HiddenPhysicalTotalSize", 5}, {"VisibleLogicalTotalSize", 30},
      {"VisiblePhysicalDataForkSize", 30}, {"HiddenLogicalTotalSize", 5},
  };
  for (const Expected& c : cases) EXPECT_EQ(host().get(result, c.property).number(), c.value) << c.property;
  EXPECT_FALSE(host().get(result, "Cancel").boolean());
  EXPECT_EQ(host().folderItemPath(host().get(result, "Directory").object()), tree.path());
}

TEST_F(DirectorySizeTest, RecursionAndHiddenFolderContent) {
  TempTree tree;
  // The sizes are distinct powers of two, so a total tells exactly which files were added: 31 is
  // all five, and 7 is 1 + 2 + 4, the three outside .secret.
  tree.file("top", 1).file("sub/inner", 2).file("sub/deeper/x", 4).file(".secret/y", 8).file(".secret/z", 16);

  struct Case {
    bool recursive;
    bool ignoreHidden;
    int32_t visibleFolders, hiddenFolders, files;
    double logical;
  };
  const Case cases[] = {
      {true, false, 2, 1, 5, 31},
      {true, true, 2, 1, 3, 7},     // .secret counts, its content does not
      {false, false, 1, 1, 1, 1},   // sub-folders count, nothing below them
  };
  for (const Case& c : cases) {
    ObjectRef sizer = NewSizer();
    // Set before Update, which must clear the totals but leave this option alone.
    host().set(sizer, "IgnoreHiddenFolderContent", c.ignoreHidden);
    ASSERT_TRUE(Update(sizer, host().folderItem(tree.path()), c.recursive));
    EXPECT_EQ(Int(sizer, "VisibleFolderCount"), c.visibleFolders);
    EXPECT_EQ(Int(sizer, "HiddenFolderCount"), c.hiddenFolders);
    EXPECT_EQ(Int(sizer, "FilesCount"), c.files);
    EXPECT_EQ(Size(sizer, "LogicalTotalSize"), c.logical);
  }
}

TEST_F(DirectorySizeTest, EachUpdateStartsFromZero) {
  TempTree tree;
  tree.file("a", 7);
  ObjectRef sizer = NewSizer();
  // Leftover values in one count and one size. The files in the tree have no resource size, so the
  // 0 expected at the end can come from nothing but the clearing.
  host().set(sizer, "VisibleFilesCount", 40);
  host().set(sizer, "HiddenLogicalResourceForkSize", 3.0);
  ASSERT_TRUE(Update(sizer, host().folderItem(tree.path())));
  // The second walk over the same tree must still give 1 file and 7 bytes, not 2 and 14.
  ASSERT_TRUE(Update(sizer, host().folderItem(tree.path())));
  EXPECT_EQ(Int(sizer, "VisibleFilesCount"), 1);
  EXPECT_EQ(Size(sizer, "LogicalTotalSize"), 7);
  EXPECT_EQ(Size(sizer, "HiddenLogicalResourceForkSize"), 0);
}

TEST_F(DirectorySizeTest, ComputedSizesFollowTheirFields) {
  ObjectRef sizer = NewSizer();
  // 100, 20 and 3 use separate decimal places, so each sum shows which fields it took: 120 is the
  // two data fields, 103 the two hidden ones, and 123 all three.
  host().set(sizer, "HiddenPhysicalDataForkSize", 100.0);
  host().set(sizer, "VisiblePhysicalDataForkSize", 20.0);
  host().set(sizer, "HiddenPhysicalResourceForkSize", 3.0);
  EXPECT_EQ(Size(sizer, "PhysicalDataForkSize"), 120);
  EXPECT_EQ(Size(sizer, "HiddenPhysicalTotalSize"), 103);
  EXPECT_EQ(Size(sizer, "PhysicalTotalSize"), 123);
  EXPECT_THROW(host().set(sizer, "PhysicalDataForkSize", 1.0), rbhost::HostError);  // read-only
}

TEST_F(DirectorySizeTest, CountSumsWrapAt32Bits) {
  ObjectRef sizer = NewSizer();
  // The single counts are writable, which lets the test reach the 32-bit limit without a walk.
  host().set(sizer, "HiddenFilesCount", 0x7FFFFFFF);
  host().set(sizer, "VisibleFilesCount", 1);
  EXPECT_EQ(Int(sizer, "FilesCount"), INT32_MIN);
}

TEST_F(DirectorySizeTest, FailuresAnswerNilOrFalse) {
  TempTree tree;
  tree.file("plain", 3).file("sub/locked/x", 1).file("sub/y", 1);
  win32test::failEveryCall("FindFirstFileA", ERROR_ACCESS_DENIED, tree.path("sub/locked"));

  for (const std::string& path : {std::string(), tree.path("plain"), tree.path("missing"), tree.path()}) {
    EXPECT_TRUE(Calculate(path).isNil()) << "path '" << path << "'";
  }
  // Update keeps what it had counted when a sub-folder cannot be listed.
  ObjectRef sizer = NewSizer();
  EXPECT_FALSE(Update(sizer, host().folderItem(tree.path())));
  EXPECT_EQ(Size(sizer, "PhysicalDataForkSize"), 0);  // not copied on failure
  EXPECT_FALSE(Update(sizer, Value::nil()));
  EXPECT_TRUE(host().get(sizer, "Directory").isNil());
}

// A listing that stops with an error part-way is no count of the folder: the walk fails,
// at the top and in a sub-folder alike, and keeps no partial total as its answer.
TEST_F(DirectorySizeTest, ListingBrokenOffPartWayFails) {
  TempTree tree;
  tree.file("a", 1).file("b", 2).file("sub/c", 3).file("sub/d", 4);
  for (const std::string& folder : {tree.path(), tree.path("sub")}) {
    win32test::reset();
    // ".", ".." and one entry
    win32test::failEveryCall("FindFirstFileA", win32test::Variant(3, ERROR_READ_FAULT), folder);
    EXPECT_TRUE(Calculate(tree.path()).isNil()) << folder;
    ObjectRef sizer = NewSizer();
    EXPECT_FALSE(Update(sizer, host().folderItem(tree.path()))) << folder;
    EXPECT_EQ(Size(sizer, "PhysicalDataForkSize"), 0) << folder;
  }
  win32test::reset();
  EXPECT_EQ(Size(Calculate(tree.path()), "PhysicalDataForkSize"), 10) << "the whole listing";
}

TEST_F(DirectorySizeTest, ObjectCreationFailureGivesNil) {
  TempTree tree;
  // The folder itself can be walked, so nil here comes from the object that could not be created.
  host().failEntry("PluginNewInstance");
  EXPECT_TRUE(Calculate(tree.path()).isNil());
}

TEST_F(DirectorySizeTest, LinkToParentIsCountedNotEntered) {
  TempTree tree;
  // sub/up leads back to the top of the tree, so entering it would walk the same folders over
  // again.
  tree.file("sub/f", 6).link("sub/up", "..").link("sub/tofile", "f").link("dangling", "nowhere");
  Value result = Calculate(tree.path());
  ASSERT_FALSE(result.isNil());
  EXPECT_EQ(Int(result, "VisibleFolderCount"), 2);  // sub and the link to its parent
  EXPECT_EQ(Int(result, "VisibleFilesCount"), 3);   // f, and the links to a file and to nothing
  EXPECT_EQ(Size(result, "LogicalTotalSize"), 6);   // a link has no length of its own
}

// Linux names may hold characters that Windows names cannot, a folder named with a
// backslash among them: the walk is shown them as private-use characters, enters such
// folders and counts such files as any other.
TEST_F(DirectorySizeTest, NamesWindowsCannotHoldAreWalked) {
  TempTree tree;
  tree.file("plain", 1).file("back\\slash/inner", 2).file("back\\slash/deeper: \"<>|/x", 4);
  tree.file("star*", 8).file("star", 16).file("what?/y", 32);
  Value result = Calculate(tree.path());
  ASSERT_FALSE(result.isNil());
  EXPECT_EQ(Int(result, "FilesCount"), 6);
  EXPECT_EQ(Int(result, "FolderCount"), 3);
  EXPECT_EQ(Size(result, "LogicalTotalSize"), 63);

  // The folder itself, by the path the program is shown.
  Value inner = Calculate(tree.path(u8"back\uF05Cslash"));
  ASSERT_FALSE(inner.isNil());
  EXPECT_EQ(Int(inner, "FilesCount"), 2);
  EXPECT_EQ(Size(inner, "LogicalTotalSize"), 6);
}

// Paths longer than the walk's first working storage holds: it grows as the walk goes
// deeper, and a walk whose storage cannot grow fails, leaving no block behind.
TEST_F(DirectorySizeTest, DeepPathsGrowTheWorkingStorage) {
  TempTree tree;
  std::string folder;
  for (int level = 0; level < 6; ++level) {
    folder += (level > 0 ? "/" : "") + std::string(200, static_cast<char>('a' + level));
    tree.file(folder + "/f", level + 1);
  }
  const unsigned before = win32test::callsOf("GlobalAlloc");
  Value result = Calculate(tree.path());
  ASSERT_FALSE(result.isNil());
  EXPECT_EQ(Int(result, "FolderCount"), 6);
  EXPECT_EQ(Int(result, "FilesCount"), 6);
  EXPECT_EQ(Size(result, "LogicalTotalSize"), 21);

  const unsigned calls = win32test::callsOf("GlobalAlloc") - before;
  ASSERT_GE(calls, 2u) << "the storage never grew";
  win32test::failCall("GlobalAlloc", calls);  // the last growth
  EXPECT_TRUE(Calculate(tree.path()).isNil());
}

TEST_F(DirectorySizeTest, PathEndingInBackslashGetsNoSecondOne) {
  TempTree tree;
  tree.file("a", 1);
  // Recursion is off, so the last pattern recorded belongs to this folder. The call without the
  // trailing backslash has to produce the same pattern.
  ASSERT_FALSE(Calculate(tree.path() + "\\", false).isNil());
  EXPECT_EQ(win32test::lastFindPattern(), tree.path() + "\\*.*");
  ASSERT_FALSE(Calculate(tree.path(), false).isNil());
  EXPECT_EQ(win32test::lastFindPattern(), tree.path() + "\\*.*");
}

TEST_F(DirectorySizeTest, YieldsAtMostOncePerPeriod) {
  TempTree tree;
  // Eight sub-folders and the top one make the nine folders that the expected yields are worked
  // out from.
  for (int i = 0; i < 8; ++i) tree.file("d" + std::to_string(i) + "/f", 1);
  win32test::useVirtualClock(0);

  struct Case {
    int32_t ticks;
    DWORD msPerClockRead;
    int yields;
  };
  // The clock is read once at the start and once per folder (9 folders).
  const Case cases[] = {
      {0, 16, 0}, {-1, 16, 0},  // never
      {1, 0, 0},                // time stands still
      {1, 16, 9},               // every 16 ms step
      {1, 8, 4},                // every second folder
      {2, 16, 4},
  };
  for (const Case& c : cases) {
    // Each reading moves the clock on by this amount, so elapsed time depends on the number of
    // readings alone. With 1 tick and 8 ms the nine folders are read at 8 to 72 ms after the
    // start, and yields fall at 16, 32, 48 and 64, which makes four. With 2 ticks and 16 ms they
    // fall at 32, 64, 96 and 128.
    win32test::setClockAutoStep(c.msPerClockRead);
    // The host's count runs on from case to case, so the difference is what gets compared.
    int before = host().yieldCount();
    ASSERT_FALSE(Calculate(tree.path(), true, c.ticks).isNil());
    EXPECT_EQ(host().yieldCount() - before, c.yields) << "ticks " << c.ticks << ", step " << c.msPerClockRead;
  }
}

TEST_F(DirectorySizeTest, CancelDuringAYieldStopsTheWalkAsSuccess) {
  TempTree tree;
  for (int i = 0; i < 5; ++i) tree.file("d" + std::to_string(i) + "/f", 10);
  win32test::useVirtualClock(0);
  win32test::setClockAutoStep(16);
  ObjectRef sizer = NewSizer();
  int yields = 0;
  // The hook runs inside Update and reads the same object, which works because the walk counts
  // directly into the instance data.
  host().setYieldHook([&] {
    // Running totals are visible: each yield after the first comes as a folder opens.
    EXPECT_EQ(host().get(sizer, "FilesCount").integer(), std::max(0, yields - 1));
    // The first yield comes at the top folder and the second as the first sub-folder opens, so
    // Cancel is set before the five files can all be counted.
    if (++yields == 2) host().set(sizer, "Cancel", true);
  });
  // A cancelled walk answers true like a finished one; a caller tells them apart by reading
  // Cancel, which stays set.
  EXPECT_TRUE(Update(sizer, host().folderItem(tree.path()), true, 1));
  // The hook holds references to local variables, so it is removed before they go out of scope.
  host().setYieldHook(nullptr);
  EXPECT_TRUE(host().get(sizer, "Cancel").boolean());
  EXPECT_LT(Int(sizer, "FilesCount"), 5);
  // The physical sizes are copied from the logical ones when a walk succeeds, and cancelling
  // counts as success. After a failed walk the physical size stays 0, as the failure test above
  // shows.
  EXPECT_EQ(Size(sizer, "PhysicalDataForkSize"), Size(sizer, "LogicalDataForkSize"));
}

TEST_F(DirectorySizeTest, FolderRemovedDuringAYieldFailsTheWalk) {
  TempTree tree;
  tree.file("a/f", 1).file("b/f", 1);
  win32test::useVirtualClock(0);
  win32test::setClockAutoStep(16);
  // Both sub-folders vanish during a yield, so whichever one the walk turns to next can no longer
  // be listed. That is treated like a locked folder, and the answer is nil.
  host().setYieldHook([&] {
    tree.remove("a");
    tree.remove("b");
  });
  EXPECT_TRUE(Calculate(tree.path(), true, 1).isNil());
  host().setYieldHook(nullptr);
}

TEST_F(DirectorySizeTest, ProgramDroppingTheObjectDuringAWalk) {
  TempTree tree;
  tree.file("a/f", 1).file("b/f", 1);
  win32test::useVirtualClock(0);
  win32test::setClockAutoStep(16);
  // The call's receiver is the program's only reference, and the program lets it go.
  Value sizer(NewSizer());
  // This drops the program's last reference while Update is still running. The object has to stay
  // alive until the call returns, since the walk goes on writing its totals into it.
  host().setYieldHook([&] { sizer = Value(); });
  std::vector<Value> args{Value(host().folderItem(tree.path())), true, 1};
  EXPECT_TRUE(host().call(sizer, "Update", args).boolean());
  host().setYieldHook(nullptr);
}

TEST_F(DirectorySizeTest, DirectoryIsHeldUntilCloseOrDestruction) {
  TempTree tree;
  ObjectRef sizer = NewSizer();
  ASSERT_TRUE(Update(sizer, host().folderItem(tree.path())));
  // The two live objects are the sizer and the folder item; the test itself keeps no reference to
  // the latter.
  EXPECT_EQ(host().liveObjects(), 2u);  // the folder item lives on in Directory
  host().call(sizer, "Close");
  // The second Close finds Directory already released and must not release it again.
  host().call(sizer, "Close");
  EXPECT_EQ(host().liveObjects(), 1u);
  EXPECT_TRUE(host().get(sizer, "Directory").isNil());
  EXPECT_EQ(Int(sizer, "ItemCount"), 0);  // numbers stay readable

  // A closed object can be used for another walk, which gives it a new folder item to hold. Close
  // is not called this time, so that the release is left to destruction.
  ASSERT_TRUE(Update(sizer, host().folderItem(tree.path())));
  sizer.reset();  // the destructor releases Directory
}

TEST_F(DirectorySizeTest, RegistersItsClassAsDeclared) {
  const rbhost::ClassInfo* cls = host().registry().findClass("DirectorySizeKZV");
  ASSERT_NE(cls, nullptr);
  // Matches the size asserted in the header, this time as the host received it.
  EXPECT_EQ(cls->dataSize, 104u);
  EXPECT_EQ(cls->flags, 4u);
  ASSERT_EQ(cls->properties.size(), 30u);
  EXPECT_EQ(cls->properties.front().name, "PhysicalDataForkSize");
  // Index 18 follows the eighteen sizes: six combined, six hidden and six visible. Its param is
  // the byte offset of the directory field.
  EXPECT_EQ(cls->properties[18].name, "Directory");
  EXPECT_EQ(cls->properties[18].param, 64u);
  EXPECT_EQ(cls->properties.back().name, "IgnoreHiddenFolderContent");
  for (const auto& p : cls->properties) EXPECT_EQ(p.flags, 6u) << p.name;
  ASSERT_EQ(cls->methods.size(), 2u);
  EXPECT_EQ(cls->methods[0].declaration.text,
            "Update(folder as folderitem, recursive as boolean, ticks as integer) as boolean");
  EXPECT_EQ(cls->methods[1].declaration.text, "Close");
  for (const auto& m : cls->methods) EXPECT_EQ(m.flags, 4u);
  const rbhost::ClassInfo* folderItem = host().registry().findClass("folderitem");
  // The method is attached to the host's own folderitem class as its one extension, not registered
  // as a class of its own.
  ASSERT_EQ(folderItem->extensions.size(), 1u);
  EXPECT_EQ(folderItem->extensions[0].declaration.text,
            "CalculateDirectorySizeKZV(recursive as boolean, ticks as integer) as DirectorySizeKZV");
}

}  // namespace
