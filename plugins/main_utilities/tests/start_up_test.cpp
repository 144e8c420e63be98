// KZVMainPlugin's start-up: what it registers, in the order the host received it.
#include <algorithm>
#include <string>
#include <vector>

#include "main_utilities_test.h"

namespace kzvmain {
namespace {

using StartUpTest = MainUtilitiesTest;

// Each registration as one line: classes and extensions by name (an extension's methods
// after it, indented), global methods by name.
std::vector<std::string> RegistrationOrder(const rbhost::PluginInfo& plugin) {
  using Kind = rbhost::Registration::Kind;
  std::vector<std::string> order;
  // The host's registrations are walked as they arrived and nothing is sorted, so the lines keep
  // the order of registration.
  for (const rbhost::Registration& r : plugin.registrations) {
    switch (r.kind) {
      // Controls are listed like classes. Neither shows its methods here; only an extension's
      // methods are written out.
      case Kind::Class:
      case Kind::Control: order.push_back("class " + r.cls->name); break;
      case Kind::Extension:
        order.push_back("extension " + r.cls->name);
        for (const rbhost::MethodInfo& m : r.methods) order.push_back("  " + m.declaration.name);
        break;
      // A global registration is named by its first method, so it must hold at least one.
      case Kind::Global: order.push_back(r.methods[0].declaration.name); break;
    }
  }
  return order;
}

// The whole list is compared at once, so a missing, added or moved registration fails the test.
// Anything new must be entered at the place where it is registered.
TEST_F(StartUpTest, RegistersInItsInterfacesOrder) {
  const rbhost::PluginInfo& plugin = *host().registry().plugins().front();
  EXPECT_EQ(plugin.interfaceVersion, 9);
  const std::vector<std::string> expected = {
      "class StdoutKZV", "class StdinKZV", "class StyleDataKZV", "class StyleDataListKZV", "class TimeZoneKZV",
      "class KeyCodesKZV",
      "extension FolderItem", "  VolumeSizeKBKZV", "  VolumeSizeKZV", "  VolumeFreeSizeKBKZV", "  VolumeFreeSizeKZV",
      "  FSSpecKZV", "  FSRefKZV", "  FSRefNameKZV", "  FlushVolumeKZV", "  IsFileDataForkOpenReadWriteKZV",
      "  IsFileResourceForkOpenReadWriteKZV",
      "extension Object", "  ReferenceCountKZV", "  MemoryAddressKZV",
      "class StringMemoryBlockKZV",
      "DecompileMacStyleDataKZV", "DecompileWinStyleDataKZV", "GetHash32KZV", "NewInstanceKZV",
      "GetEncodingOfStringKZV", "SetEncodingOfStringKZV", "StringFromOSTypeKZV", "OSTypeFromStringKZV",
      "StringToMemoryBlockKZV", "StringToMemoryBlockByReferenceKZV", "MemoryBlockToStringKZV",
      "MemoryBlockToStringWithLengthKZV", "CloneStringKZV", "CloneMemoryBlockKZV", "CloneMemoryBlockWithLengthKZV",
      "ReturnErrPtrKZV", "ReturnOutPtrKZV", "ReturnInPtrKZV", "BitwiseXORStringBytesKZV",
      "DelayKZV", "SetSoundVolumeKZV", "GetSoundVolumeKZV", "SetSoundMuteKZV", "GetSoundMuteKZV", "ShowCursorKZV",
      "HideCursorKZV", "ObscureCursorKZV", "FlashMenuBarKZV", "SystemFontKZV", "GetDoubleClickIntervalKZV",
      "NewFolderItemFSSpecKZV", "NewFolderItemFSRefKZV", "NewFolderItemFSRefNameKZV",
      "GetObjectMemoryAddressKZV", "GetStringMemoryAddressKZV", "GetObjectLockCountKZV", "GetStringLockCountKZV",
      "NewStringMemoryBlockKZV",
  };
  EXPECT_EQ(RegistrationOrder(plugin), expected);
  const auto isGlobal = [](const rbhost::Registration& r) { return r.kind == rbhost::Registration::Kind::Global; };
  // These are the bare names in the list above, those without "class", "extension" or an indent. A
  // new global needs this number raised along with its line in the list.
  EXPECT_EQ(std::count_if(plugin.registrations.begin(), plugin.registrations.end(), isGlobal), 38);
  for (const rbhost::Registration& r : plugin.registrations) {
    // Extension methods are covered as well as globals, and the declaration's text tells which one
    // carries flags.
    for (const rbhost::MethodInfo& m : r.methods) EXPECT_EQ(m.flags, 0u) << m.declaration.text;
  }
}

// Which class records name a constructor and a destructor (the host's listing shows neither).
TEST_F(StartUpTest, ClassRecordsCarryTheirConstructorsAndDestructors) {
  // Only the presence of each function is compared; none is called. StyleDataKZV and
  // StyleDataListKZV have just a destructor, TimeZoneKZV just a constructor.
  const struct {
    const char* name;
    bool constructor, destructor;
  } cases[] = {
      {"StdoutKZV", true, true},          {"StdinKZV", true, true},         {"StyleDataKZV", false, true},
      {"StyleDataListKZV", false, true},  {"TimeZoneKZV", true, false},     {"KeyCodesKZV", true, true},
      {"StringMemoryBlockKZV", false, true},
  };
  for (const auto& c : cases) {
    const rbhost::ClassInfo* cls = host().registry().findClass(c.name);
    // Ends the test when a class is not registered, since the lines after it read through the
    // pointer.
    ASSERT_NE(cls, nullptr) << c.name;
    EXPECT_EQ(cls->constructor != nullptr, c.constructor) << c.name;
    EXPECT_EQ(cls->destructor != nullptr, c.destructor) << c.name;
  }
}

// QuickTime is entered before anything is registered, right after the interface version.
TEST_F(StartUpTest, EntersQuickTimeFirst) {
  // Calls to the host are numbered from 1 in the order they came, so 1 and 2 leave no room for a
  // call between the version and QuickTime.
  EXPECT_EQ(host().firstCallOf("RegisterPluginVersion"), 1);
  EXPECT_EQ(host().firstCallOf("REALenterMovies"), 2);
  // Once for the whole plugin, not once for each class or method that needs it.
  EXPECT_EQ(host().entryCalls("REALenterMovies"), 1);
  EXPECT_GT(host().firstCallOf("PluginRegisterClass"), 2);
}

TEST_F(StartUpTest, AHostWithoutQuickTimeStillGetsEverything) {
  // Taken before Restart, because afterwards host() answers for the new start.
  const size_t registrations = host().registry().plugins().front()->registrations.size();
  // The function passed in takes the entry away for the new start, so the plugin has to do without
  // REALenterMovies. The same number of registrations shows that its absence does not cut start-up
  // short.
  Restart(5.9, [](rbhost::Host& host) { host.removeEntry("REALenterMovies"); });
  EXPECT_EQ(host().registry().plugins().front()->registrations.size(), registrations);
}

}  // namespace
}  // namespace kzvmain
