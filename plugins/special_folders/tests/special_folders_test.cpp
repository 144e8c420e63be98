// The special-folder methods, driven by declared names through the substitute host. Each
// shell folder a folder kind answers is pointed at a folder of a temporary tree.
#include <shlobj.h>
#include <win32_test_control.h>
#include <win32_test_folders.h>

#include <kzv/temp_tree.h>
#include <plugin_test.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace {

using rbhost::Value;

// The domain codes are written out again instead of being taken from the plugin's header, so a
// changed value there makes these tests fail.
constexpr int32_t kUser = -32763;
constexpr int32_t kSystem = -32766;
constexpr int32_t kLocal = -32765;

// The folder kinds that answer a shell folder: each kind, domain and shell folder.
struct Mapping {
  const char* kind;
  int32_t domain;
  int csidl;
};
const Mapping kMappings[] = {
    {"Documents", kUser, CSIDL_PERSONAL},           {"Documents", kSystem, CSIDL_COMMON_DOCUMENTS},
    {"Applications", kSystem, CSIDL_PROGRAM_FILES}, {"PictureDocuments", kUser, CSIDL_MYPICTURES},
    {"ApplicationSupport", kUser, CSIDL_APPDATA},   {"ApplicationSupport", kSystem, CSIDL_COMMON_APPDATA},
    {"ApplicationSupport", kLocal, CSIDL_LOCAL_APPDATA}, {"AdminTools", kUser, CSIDL_ADMINTOOLS},
    {"AdminTools", kSystem, CSIDL_COMMON_ADMINTOOLS}, {"Cookies", kUser, CSIDL_COOKIES},
    {"History", kUser, CSIDL_HISTORY},              {"InternetCache", kUser, CSIDL_INTERNET_CACHE},
};
const std::set<std::string> kMappedKinds = {"Documents", "Applications", "PictureDocuments", "ApplicationSupport",
                                            "AdminTools", "Cookies", "History", "InternetCache"};
const std::set<std::string> kKindsWithoutCreateForm = {"AdminTools", "Cookies", "History", "InternetCache"};

class SpecialFoldersTest : public rbhost::testing::PluginTest {
 protected:
  explicit SpecialFoldersTest(double version = 5.9) : PluginTest("KZVFolderitemsPlugin", version) {}

  void SetUp() override {
    PluginTest::SetUp();
    PointShellFoldersAtTheTree();
  }

  // Makes one real directory per row and points the shell identifier at it. The tests call it
  // again after every Restart, before they ask for a folder.
  void PointShellFoldersAtTheTree() {
    for (const Mapping& m : kMappings) {
      tree.folder(FolderName(m.csidl));
      win32test::setShellFolder(m.csidl, tree.path(FolderName(m.csidl)));
    }
  }

  // The identifier's decimal value goes into the name, so CSIDL_PERSONAL, which is 5, becomes
  // "shell-5". Different identifiers get different directories, and a mix-up between two of them
  // shows in the path.
  static std::string FolderName(int csidl) { return "shell-" + std::to_string(csidl); }

  Value Folder(const std::string& method, int32_t domain) { return host().callGlobal(method, {domain}); }
  // Nil becomes the text "(nil)", so a missing folder can be compared with an expected path like
  // any other answer.
  std::string PathOf(const Value& item) { return item.isNil() ? "(nil)" : host().folderItemPath(item.object()); }

  // The methods a kind registers: the plain one, and a "Create" twin for most kinds.
  static std::vector<std::string> MethodsOf(const std::string& kind) {
    std::vector<std::string> methods{kind + "FolderKZV"};
    if (kKindsWithoutCreateForm.count(kind) == 0) methods.push_back("Create" + kind + "FolderKZV");
    return methods;
  }

  // "CreateDocumentsFolderKZV" -> "Documents".
  static std::string KindOf(const std::string& method) {
    // Searching backwards from position 0 matches "Create" only at the very start. For
    // "CreateDocumentsFolderKZV", 24 characters long, start is 6 and 24 - 6 - 9 leaves the 9
    // characters of "Documents". The name must end in "FolderKZV", as nothing checks it.
    const size_t start = method.rfind("Create", 0) == 0 ? 6 : 0;
    return method.substr(start, method.size() - start - std::string("FolderKZV").size());
  }

  // Every mapped kind in its domains through each of its methods, and the Windows and
  // system folders, with every failure point in turn. A call answers nil only once the
  // point has been met (a failed look-up of GetFolderItem stays failed), and any folder it
  // answers is the right one. One folder has a name in UTF-8 that the wide path converts,
  // another a name only the narrow path can give.
  void SweepEveryFolder(const std::string& name) {
    const std::string books = "B\xC3\xBC" "cher";
    const std::string notUtf8 = "bad\xFFname";
    const std::map<int, std::string> renamed = {{CSIDL_PERSONAL, books}, {CSIDL_MYPICTURES, notUtf8}};
    tree.folder(books).folder(notUtf8).folder("windows/system32");
    Sweep(name, [&](rbhost::Host& host, const rbhost::testing::SweepPoint& point) {
      rbhost::testing::SweepAnswer answer;
      PointShellFoldersAtTheTree();
      for (const auto& [csidl, folder] : renamed) win32test::setShellFolder(csidl, tree.path(folder));
      win32test::setWindowsDirectory(tree.path("windows"));
      win32test::setSystemDirectory(tree.path("windows/system32"));
      auto expectFolder = [&](const Value& item, const std::string& expected, const std::string& call) {
        if (item.isNil()) {
          EXPECT_TRUE(point.hit()) << call << " is nil without a failure";
          answer.part(call + ": nil", false);
        } else {
          const std::string path = host.folderItemPath(item.object());
          EXPECT_EQ(path, expected) << call;
          answer.part(call, path, expected);
        }
      };
      for (const Mapping& m : kMappings) {
        const auto folder = renamed.find(m.csidl);
        const std::string expected = tree.path(folder != renamed.end() ? folder->second : FolderName(m.csidl));
        for (const std::string& method : MethodsOf(m.kind)) {
          expectFolder(host.callGlobal(method, {m.domain}), expected, method + "(" + std::to_string(m.domain) + ")");
        }
      }
      expectFolder(host.callGlobal("WindowsFolderKZV"), tree.path("windows"), "WindowsFolderKZV");
      expectFolder(host.callGlobal("WindowsSystemFolderKZV"), tree.path("windows/system32"), "WindowsSystemFolderKZV");
      return answer;
    });
  }

  kzv::TempTree tree;
};

// A host older than 5.0 gets every folder through the narrow path.
class SpecialFoldersOnAnOldHostTest : public SpecialFoldersTest {
 protected:
  SpecialFoldersOnAnOldHostTest() : SpecialFoldersTest(4.9) {}
};

// Runs the 12 methods of the mapped kinds in 3 domains, 36 calls, and compares each with the
// table. The expectation starts as nil and is replaced only when a row fits.
TEST_F(SpecialFoldersTest, EveryMappedKindAnswersItsShellFolderInEachDomain) {
  for (const std::string& kind : kMappedKinds) {
    for (int32_t domain : {kUser, kSystem, kLocal}) {
      std::string expected = "(nil)";
      for (const Mapping& m : kMappings) {
        if (m.kind == kind && m.domain == domain) expected = tree.path(FolderName(m.csidl));
      }
      for (const std::string& method : MethodsOf(kind)) {
        EXPECT_EQ(PathOf(Folder(method, domain)), expected) << method << "(" << domain << ")";
      }
    }
  }
}

TEST_F(SpecialFoldersTest, EveryOtherKindAndEveryOtherDomainIsNil) {
  // Counts the calls made, so that a registry with fewer methods than expected cannot let the loop
  // pass by checking little. The total comes to 1820 - 36 = 1784.
  unsigned checked = 0;
  for (const rbhost::MethodInfo& method : host().registry().globals()) {
    const std::string& name = method.declaration.name;
    // The two Windows directory methods take no domain and do answer a folder, so they are left
    // out.
    if (name.rfind("Windows", 0) == 0) continue;
    const bool mapped = kMappedKinds.count(KindOf(name)) != 0;
    // Besides 0 and 1, the unknown codes are close neighbours of the real ones: -32767 lies just
    // below the system domain, and -32764 falls in the gap between local and user.
    for (int32_t domain : {0, 1, -32767, -32764, kUser, kSystem, kLocal}) {
      const bool known = domain == kUser || domain == kSystem || domain == kLocal;
      if (mapped && known) continue;
      EXPECT_TRUE(Folder(name, domain).isNil()) << name << "(" << domain << ")";
      ++checked;
    }
  }
  // 128 kinds with a Create twin and 4 without, in 7 domains, less the 12 mapped methods' 3 domains.
  EXPECT_EQ(checked, (256u + 4) * 7 - 12 * 3);
  EXPECT_TRUE(Folder("DesktopFolderKZV", kUser).isNil());
}

// The plugin passes the bare identifier, without the flag that asks the shell to create the
// folder, and takes only S_OK as success. The twin must therefore answer nil too and leave the
// disk as it was.
TEST_F(SpecialFoldersTest, AMissingFolderIsNotCreated) {
  win32test::setShellFolder(CSIDL_PERSONAL, tree.path("not-there"));
  EXPECT_TRUE(Folder("DocumentsFolderKZV", kUser).isNil());
  EXPECT_TRUE(Folder("CreateDocumentsFolderKZV", kUser).isNil());
  EXPECT_FALSE(std::filesystem::exists(tree.path("not-there")));
}

TEST_F(SpecialFoldersTest, WideAndNarrowPaths) {
  const std::string books = "B\xC3\xBC" "cher";
  tree.folder(books);
  struct Case {
    double version;
    bool wideExported;
    const char* missingEntry;  // a host entry the host lacks, or null
    bool throughGetFolderItem;
  };
  // Without REALConvertString the UTF-16 string itself goes to GetFolderItem.
  const Case cases[] = {{5.9, true, nullptr, true},
                        {5.0, true, nullptr, true},
                        {5.9, false, nullptr, false},
                        {4.9, true, nullptr, false},
                        {5.9, true, "REALConvertString", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("host " + std::to_string(c.version) + (c.wideExported ? "" : ", no SHGetFolderPathW") +
                 (c.missingEntry != nullptr ? std::string(", no ") + c.missingEntry : ""));
    Restart(c.version, [&](rbhost::Host& host) {
      if (!c.wideExported) win32test::removeExport("SHELL32", "SHGetFolderPathW");
      if (c.missingEntry != nullptr) host.removeEntry(c.missingEntry);
    });
    PointShellFoldersAtTheTree();
    win32test::setShellFolder(CSIDL_PERSONAL, tree.path(books));
    EXPECT_EQ(PathOf(Folder("DocumentsFolderKZV", kUser)), tree.path(books));
    EXPECT_EQ(host().entryCalls("REALLoadGlobalMethod") == 1, c.throughGetFolderItem);
    EXPECT_EQ(host().entryCalls("FolderItemFromPath") == 1, !c.throughGetFolderItem);
  }
}

// A host that cannot mark a string as UTF-16 would read the wide path's bytes as some other
// text (here: "/" and zero bytes); the narrow call gives the folder instead.
TEST_F(SpecialFoldersTest, AHostThatCannotTagAWidePathGetsTheNarrowOne) {
  Restart(5.9, [](rbhost::Host& host) { host.removeEntry("REALSetStringEncoding"); });
  PointShellFoldersAtTheTree();
  EXPECT_EQ(PathOf(Folder("DocumentsFolderKZV", kUser)), tree.path(FolderName(CSIDL_PERSONAL)));
  EXPECT_EQ(host().entryCalls("FolderItemFromPath"), 1);
}

TEST_F(SpecialFoldersTest, APathTheWideCallCannotGiveComesThroughTheNarrowOne) {
  // No split is needed in this literal, since "n" is not a hex digit.
  const std::string notUtf8 = "bad\xFFname";  // a Linux name that no UTF-16 text spells
  tree.folder(notUtf8);
  win32test::setShellFolder(CSIDL_PERSONAL, tree.path(notUtf8));
  EXPECT_EQ(PathOf(Folder("DocumentsFolderKZV", kUser)), tree.path(notUtf8));
  EXPECT_EQ(host().entryCalls("FolderItemFromPath"), 1);
}

TEST_F(SpecialFoldersTest, GetFolderItemIsLookedUpOnceAndItsAbsenceIsFinal) {
  Folder("DocumentsFolderKZV", kUser);
  Folder("PictureDocumentsFolderKZV", kUser);
  EXPECT_EQ(host().entryCalls("REALLoadGlobalMethod"), 1);

  // A fresh start is needed because GetFolderItem has already been found above. The entry is then
  // removed before the first folder is asked for, so that first lookup fails, and the failure must
  // hold after the entry is back. There is no fall back to the narrow path once the wide call has
  // given a path.
  Restart(5.9);
  PointShellFoldersAtTheTree();
  host().removeEntry("REALLoadGlobalMethod");
  EXPECT_TRUE(Folder("DocumentsFolderKZV", kUser).isNil());
  host().restoreEntry("REALLoadGlobalMethod");
  EXPECT_TRUE(Folder("DocumentsFolderKZV", kUser).isNil());
}

TEST_F(SpecialFoldersTest, WindowsAndSystemFolders) {
  tree.folder("windows/system32");
  win32test::setWindowsDirectory(tree.path("windows"));
  win32test::setSystemDirectory(tree.path("windows/system32"));
  EXPECT_EQ(PathOf(host().callGlobal("WindowsFolderKZV")), tree.path("windows"));
  EXPECT_EQ(PathOf(host().callGlobal("WindowsSystemFolderKZV")), tree.path("windows/system32"));

  win32test::setWindowsDirectory("/" + std::string(1000, 'w'));  // more than the buffer holds
  EXPECT_TRUE(host().callGlobal("WindowsFolderKZV").isNil());
  for (const char* call : {"GetWindowsDirectoryA", "GetSystemDirectoryA"}) {
    win32test::failEveryCall(call, ERROR_ACCESS_DENIED);
  }
  EXPECT_TRUE(host().callGlobal("WindowsSystemFolderKZV").isNil());
}

TEST_F(SpecialFoldersTest, FailuresGiveNil) {
  for (const char* call : {"SHGetFolderPathA", "SHGetFolderPathW"}) win32test::failEveryCall(call);
  EXPECT_TRUE(Folder("DocumentsFolderKZV", kUser).isNil());
  for (const char* call : {"SHGetFolderPathA", "SHGetFolderPathW"}) win32test::failCall(call, 0);

  // The wide buffer; then, for a path only the narrow call gives, the narrow buffer.
  tree.folder("bad\xFFname");
  for (unsigned n : {1u, 2u}) {
    win32test::setShellFolder(CSIDL_PERSONAL, tree.path(n == 1 ? FolderName(CSIDL_PERSONAL) : "bad\xFFname"));
    win32test::failCall("GlobalAlloc", n);
    EXPECT_TRUE(Folder("DocumentsFolderKZV", kUser).isNil()) << "allocation " << n;
    EXPECT_FALSE(Folder("DocumentsFolderKZV", kUser).isNil()) << "allocation " << n;
  }
  win32test::failCall("GlobalAlloc", 1);
  EXPECT_TRUE(host().callGlobal("WindowsFolderKZV").isNil());
}

TEST_F(SpecialFoldersTest, FoldersWithEveryFailurePoint) { SweepEveryFolder("special folders"); }

TEST_F(SpecialFoldersOnAnOldHostTest, FoldersWithEveryFailurePoint) {
  SweepEveryFolder("special folders, host 4.9");
}

}  // namespace
