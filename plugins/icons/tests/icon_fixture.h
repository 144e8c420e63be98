// A machine of known icons for the icon tests: a data folder with a MIME database (text by
// name, PNG by content) and an icon theme whose folder and file icons are flat colours,
// opaque on their left half and transparent on the right, but for one file type's icon
// that has no alpha anywhere; an .ico file of two images whose masks show the background
// on their right half; and a named pipe.
#pragma once

#include <plugin_test.h>

#include <cstdint>
#include <string>
#include <vector>

#include <kzv/temp_tree.h>

namespace icons_test {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kSmallFolder = 0xFF0000;  // 16 x 16
constexpr uint32_t kLargeFolder = 0x0000FF;  // 32 x 32
constexpr uint32_t kSmallText = 0x00FF00;
constexpr uint32_t kLargeText = 0x008000;
constexpr uint32_t kLargePng = 0xFFFF00;     // only at 32: the small one is scaled from it
constexpr uint32_t kOutline = 0x3060C0;      // only at 32, alpha 0 everywhere
constexpr uint32_t kStoredIcon = 0x808080;   // the .ico file's 32 x 32 image, all over
// Its colour where the mask shows a white background: drawn, it inverts what is under it.
constexpr uint32_t kStoredIconOverWhite = kWhite ^ kStoredIcon;
// The widest icon the plug-in renders or draws: the widest whose picture's bytes fit 32 bits.
constexpr int32_t kWidestIcon = 32767;

// The colours of a picture's row y at the given columns.
std::vector<uint32_t> Row(rbhost::Host& host, const rbhost::ObjectRef& picture, int32_t y,
                          const std::vector<int32_t>& columns);

class IconTest : public rbhost::testing::PluginTest {
 protected:
  IconTest() : PluginTest("KZVIconPlugin") {}
  void SetUp() override;
  void TearDown() override;

  std::string folder() const { return tree_->path() + "/folder"; }
  std::string textFile() const { return tree_->path() + "/folder/notes.txt"; }
  std::string pngWithoutExtension() const { return tree_->path() + "/folder/picture"; }
  std::string outlineFile() const { return tree_->path() + "/folder/shape.outline"; }
  std::string iconFile() const { return tree_->path() + "/two.ico"; }
  std::string missing() const { return tree_->path() + "/no such file"; }
  std::string pipe() const { return tree_->path() + "/pipe"; }  // a named pipe no one writes to

  rbhost::ObjectRef item(const std::string& path) { return host().folderItem(path); }

 private:
  std::unique_ptr<kzv::TempTree> tree_;
  std::string savedDataDirs_, savedDataHome_, savedHome_;
};

}  // namespace icons_test
