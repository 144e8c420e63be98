#include "plugin_test.h"

#include <win32_test_control.h>
#include <win32_test_graphics.h>
#include <win32_test_windows.h>

#include <cstdlib>
#include <filesystem>

namespace rbhost::testing {

std::string PluginPath(const std::string& name) {
  const char* dir = std::getenv("KZV_PLUGIN_DIR");
  std::string path = std::string(dir != nullptr ? dir : KZV_DEFAULT_PLUGIN_DIR) + "/" + name + ".so";
  const char* testDir = std::getenv("KZV_TEST_PLUGIN_DIR");
  // The test folder is used only when the first path does not exist, so a name present in both
  // resolves to the first.
  if (testDir != nullptr && !std::filesystem::exists(path)) return std::string(testDir) + "/" + name + ".so";
  return path;
}

void PluginTest::SetUp() { Restart(version_); }

void PluginTest::Restart(double version, const std::function<void(Host&)>& beforeLoad) {
  host_.reset();
  win32test::reset();
  globalBlocksAtStart_ = win32test::liveGlobalBlocks();
  handlesAtStart_ = win32test::openHandles();
  windowsAtStart_ = win32test::liveWindows();
  menusAtStart_ = win32test::liveMenus();
  windowClassesAtStart_ = win32test::registeredWindowClasses();
  gdiObjectsAtStart_ = win32test::liveGdiObjects();
  iconsAtStart_ = win32test::liveIcons();
  host_ = std::make_unique<Host>(version);
  if (beforeLoad) beforeLoad(*host_);
  host_->load(PluginPath(plugin_));
}

void PluginTest::ExpectNothingLeaked() {
  if (host_->liveObjects() != 0) {
    std::string classes;
    for (const std::string& name : host_->liveObjectClasses()) classes += " " + name;
    ADD_FAILURE() << host_->liveObjects() << " object(s) left alive:" << classes;
  }
  EXPECT_EQ(host_->liveStrings(), 0u) << "strings left alive";
  EXPECT_TRUE(host_->faults().empty()) << host_->faults().front();
  EXPECT_EQ(win32test::liveGlobalBlocks(), globalBlocksAtStart_) << "GlobalAlloc blocks left";
  EXPECT_EQ(win32test::openHandles(), handlesAtStart_) << "system handles left open";
  EXPECT_EQ(win32test::liveWindows(), windowsAtStart_) << "windows left";
  EXPECT_EQ(win32test::liveMenus(), menusAtStart_) << "menus left";
  EXPECT_EQ(win32test::registeredWindowClasses(), windowClassesAtStart_) << "window classes left registered";
  EXPECT_EQ(win32test::liveGdiObjects(), gdiObjectsAtStart_) << "bitmaps or device contexts left";
  EXPECT_EQ(win32test::liveIcons(), iconsAtStart_) << "icons left";
}

void PluginTest::TearDown() {
  ExpectNothingLeaked();
  host_.reset();
}

}  // namespace rbhost::testing
