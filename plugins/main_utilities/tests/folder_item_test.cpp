// The folderitem extension: volume sizes against statvfs and against a volume of known
// size, the exclusive-open test against a stream of the large-stream plug-in, the
// fixed answers, and items that are not there or have no path.
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <windows.h>
#include <win32_test_control.h>

#include <kzv/temp_tree.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "main_utilities_test.h"

namespace kzvmain {
namespace {

using kzv::TempTree;

// A tmpfs of a given size at a folder of its own, mounted in this process's own mount
// namespace so that nothing outside sees it and it goes with the process. Empty when the
// machine does not let the tests mount.
class PrivateVolume {
 public:
  // Answers the folder once a volume is mounted there, or nullopt if the namespace or the mount is
  // refused. A caller that gets a folder has to Unmount it before its TempTree goes.
  static std::optional<std::string> Mount(const std::string& folder, const std::string& size) {
    // Being static, this runs at the first Mount and its answer holds for the rest of the process,
    // so a later Mount does not unshare again. Marking the whole tree private matters as well: a
    // new namespace can still pass its mounts on to the old one where they are shared.
    static const bool ownNamespace =
        unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    if (!ownNamespace) return std::nullopt;
    std::filesystem::create_directories(folder);
    if (mount("tmpfs", folder.c_str(), "tmpfs", 0, ("size=" + size).c_str()) != 0) return std::nullopt;
    return folder;
  }
  // MNT_DETACH takes the volume out of the tree at once even if something on it is still in use,
  // where a plain unmount would fail as busy.
  static void Unmount(const std::string& folder) { umount2(folder.c_str(), MNT_DETACH); }
  // From then on nothing on it can be written, whatever its files' permissions say.
  static bool MakeReadOnly(const std::string& folder) {
    // MS_REMOUNT changes the flags of the volume already there, so the files written to it before
    // stay readable.
    return mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  }
};

class FolderItemTest : public MainUtilitiesTest {
 protected:
  Value Item(const std::string& path) { return Value(host().folderItem(path)); }
  Value Call(const Value& item, const char* method, std::vector<Value> args = {}) {
    return host().call(item, method, std::move(args));
  }

  TempTree tree_;
};

struct Volume {
  // Both in bytes.
  uint64_t total, free;
};

// The witness for the plugin's answers. Block counts are in units of f_frsize, and are widened to
// 64 bits before multiplying so large volumes do not overflow. f_bfree also counts blocks kept
// back for the superuser, which f_bavail would leave out.
Volume StatvfsOf(const std::string& path) {
  struct statvfs volume {};
  // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
  // On failure the zeroed struct gives sizes of 0.
  EXPECT_EQ(statvfs(path.c_str(), &volume), 0) << path;
  return {static_cast<uint64_t>(volume.f_blocks) * volume.f_frsize,
          static_cast<uint64_t>(volume.f_bfree) * volume.f_frsize};
}

TEST_F(FolderItemTest, VolumeSizesAgreeWithStatvfsInKilobytesAndBytes) {
  tree_.file("data.bin", 10);
  for (const std::string& path : {tree_.path(), tree_.path("data.bin"), std::string("/")}) {
    SCOPED_TRACE(path);
    const Value item = Item(path);
    const Volume witness = StatvfsOf(path);
    EXPECT_EQ(Call(item, "VolumeSizeKBKZV").integer(),
              static_cast<int32_t>(static_cast<uint32_t>(witness.total / 1024)));
    EXPECT_EQ(Call(item, "VolumeSizeKZV").number(), static_cast<double>(witness.total));
    EXPECT_NEAR(Call(item, "VolumeFreeSizeKZV").number(), static_cast<double>(witness.free), kFreeSpaceDrift);
    EXPECT_NEAR(Call(item, "VolumeFreeSizeKBKZV").integer(), static_cast<double>(witness.free / 1024),
                kFreeSpaceDrift / 1024);
  }
}

TEST_F(FolderItemTest, AVolumeOfSixGibibytes) {
  // Six gibibytes is 6442450944 bytes, more than 32 bits can hold, while its 6291456 KB fit
  // easily. A byte size cut to 32 bits anywhere on the way would show here.
  const std::optional<std::string> volume = PrivateVolume::Mount(tree_.path("six"), "6g");
  if (!volume) GTEST_SKIP() << "this machine does not let the tests mount a volume";
  {
    // The stream is a temporary, closed at the end of this statement, so all 8192 bytes are on the
    // volume before its free space is asked for.
    std::ofstream(*volume + "/a.txt") << std::string(8192, 'x');
    for (const std::string& path : {*volume, *volume + "/a.txt"}) {
      const Value item = Item(path);
      EXPECT_EQ(Call(item, "VolumeSizeKBKZV").integer(), 6291456) << path;
      EXPECT_EQ(Call(item, "VolumeSizeKZV").number(), 6442450944.0) << path;
      // The file takes two 4 KiB pages.
      EXPECT_EQ(Call(item, "VolumeFreeSizeKBKZV").integer(), 6291456 - 8) << path;
      EXPECT_EQ(Call(item, "VolumeFreeSizeKZV").number(), 6442450944.0 - 8192) << path;
    }
  }
  // Reached even when a check above fails, since those are EXPECTs. An ASSERT there would return
  // early and leave the volume mounted under the tree.
  PrivateVolume::Unmount(*volume);
}

TEST_F(FolderItemTest, NoVolumeForItemsThatAreNotThereOrHaveNoPath) {
  for (const std::string& path : {tree_.path("missing"), tree_.path("missing/below"), std::string()}) {
    const Value item = Item(path);
    // No volume is -1, which keeps it apart from the 0 free bytes of a full one.
    EXPECT_EQ(Call(item, "VolumeSizeKBKZV").integer(), -1) << "'" << path << "'";
    EXPECT_EQ(Call(item, "VolumeSizeKZV").number(), -1.0) << "'" << path << "'";
    EXPECT_EQ(Call(item, "VolumeFreeSizeKBKZV").integer(), -1) << "'" << path << "'";
    EXPECT_EQ(Call(item, "VolumeFreeSizeKZV").number(), -1.0) << "'" << path << "'";
  }
}

TEST_F(FolderItemTest, FeaturesWindowsLacksAnswerFixedValues) {
  tree_.file("file", 3).folder("folder");
  for (const std::string& path : {tree_.path("file"), tree_.path("folder"), tree_.path("missing"), std::string()}) {
    SCOPED_TRACE("'" + path + "'");
    const Value item = Item(path);
    EXPECT_TRUE(Call(item, "FSRefKZV").isNil());
    // Held in a named vector and passed to the host directly, because the Call helper takes its
    // arguments by value and a change to them could not be seen here afterwards.
    std::vector<Value> args{Text("kept")};
    EXPECT_TRUE(host().call(item, "FSRefNameKZV", args).isNil());
    EXPECT_EQ(args[0].text(), "kept");
    EXPECT_EQ(Call(item, "FlushVolumeKZV").integer(), -1);
    EXPECT_FALSE(Call(item, "IsFileResourceForkOpenReadWriteKZV").boolean());
  }
  Value block = Value(Block("0123456789"));
  EXPECT_TRUE(Global("NewFolderItemFSRefKZV", {block}).isNil());
  EXPECT_TRUE(Global("NewFolderItemFSRefKZV", {Value::nil()}).isNil());
  EXPECT_TRUE(Global("NewFolderItemFSRefNameKZV", {block, Text("name")}).isNil());
}

TEST_F(FolderItemTest, AFileIsOpenWhileAStreamHoldsIt) {
  // OpenAsLargeBinaryStreamKZV comes from this second plugin, so it has to be in the same host
  // before the stream is opened.
  host().load(rbhost::testing::PluginPath("KZVLargeStreamPlugin"));
  tree_.file("held.bin", 100);
  const Value item = Item(tree_.path("held.bin"));
  EXPECT_FALSE(Call(item, "IsFileDataForkOpenReadWriteKZV").boolean());
  // A stream opened just for reading counts too: whoever holds the file, it cannot be had
  // exclusively.
  for (bool write : {false, true}) {
    Value stream = Call(item, "OpenAsLargeBinaryStreamKZV", {write});
    ASSERT_FALSE(stream.isNil()) << write;
    EXPECT_TRUE(Call(item, "IsFileDataForkOpenReadWriteKZV").boolean()) << write;
    // Closed by name while the variable still holds the stream, so the answer turns false through
    // Close and not through the object's release.
    Call(stream, "Close");
    EXPECT_FALSE(Call(item, "IsFileDataForkOpenReadWriteKZV").boolean()) << write;
  }
}

TEST_F(FolderItemTest, AFileThatCannotBeOpenedForWritingIsReportedOpen) {
  tree_.file("read-only", 4);
  // Called without options, permissions replaces the whole mode, leaving the file readable by its
  // owner and writable by nobody through its mode bits.
  std::filesystem::permissions(tree_.path("read-only"), std::filesystem::perms::owner_read);
  EXPECT_TRUE(Call(Item(tree_.path("read-only")), "IsFileDataForkOpenReadWriteKZV").boolean());
}

TEST_F(FolderItemTest, AFileOnAVolumeThatCannotBeWrittenIsReportedOpen) {
  const std::optional<std::string> volume = PrivateVolume::Mount(tree_.path("locked"), "1m");
  if (!volume) GTEST_SKIP() << "this machine does not let the tests mount a volume";
  // Written before the remount, after which the file could no longer be made.
  std::ofstream(*volume + "/kept.txt") << "kept";
  // Kept in a variable so that the volume is unmounted first. GTEST_SKIP returns from the test,
  // and skipping here would pass over Unmount.
  const bool readOnly = PrivateVolume::MakeReadOnly(*volume);
  if (readOnly) {
    EXPECT_TRUE(Call(Item(*volume + "/kept.txt"), "IsFileDataForkOpenReadWriteKZV").boolean());
  }
  PrivateVolume::Unmount(*volume);
  if (!readOnly) GTEST_SKIP() << "this machine does not let the tests make a volume read-only";
}

TEST_F(FolderItemTest, AFileThatCouldNotBeOpenedForAnyReasonIsReportedOpen) {
  tree_.file("data.bin", 4);
  const Value item = Item(tree_.path("data.bin"));
  for (DWORD error : {ERROR_NOT_ENOUGH_MEMORY, ERROR_TOO_MANY_OPEN_FILES, ERROR_SHARING_VIOLATION}) {
    win32test::failCall("CreateFileA", 1, error);
    EXPECT_TRUE(Call(item, "IsFileDataForkOpenReadWriteKZV").boolean()) << "error " << error;
  }
  EXPECT_FALSE(Call(item, "IsFileDataForkOpenReadWriteKZV").boolean());
}

TEST_F(FolderItemTest, NothingToOpenIsNothingOpen) {
  // A file that is there but cannot be opened answers true in the tests above; with no file at all
  // the answer has to be false.
  for (const std::string& path : {tree_.path("missing"), tree_.path("missing/below"), std::string()}) {
    EXPECT_FALSE(Call(Item(path), "IsFileDataForkOpenReadWriteKZV").boolean()) << "'" << path << "'";
  }
}

}  // namespace
}  // namespace kzvmain
