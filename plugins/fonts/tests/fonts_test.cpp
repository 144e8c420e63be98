// Font activation through folder items and the font iteration classes, driven by declared
// names through the substitute host.
#include <win32_test_control.h>
#include <win32_test_fonts.h>

#include <kzv/temp_tree.h>
#include <plugin_test.h>

#include <fstream>
#include <string>

namespace {

using rbhost::Value;

// Serves both as the path of the folder item and as the key under which the substitute system
// counts activations.
const std::string kFont = KZV_TRUETYPE_FONT;

// Starts the plug-in under its registered name for each test; the helpers call the declared
// methods on folder items.
class FontTest : public rbhost::testing::PluginTest {
 protected:
  FontTest() : PluginTest("KZVFontPlugin") {}

  // Makes a new folder item on each call, so an activation and its removal are tied together by
  // path and flag, not by the object.
  int32_t Change(const std::string& path, const char* method, bool onlyLocal) {
    return host().call(host().folderItem(path), method, {onlyLocal}).integer();
  }
  int32_t Activate(const std::string& path, bool onlyLocal) { return Change(path, "FontActivateKZV", onlyLocal); }
  int32_t Deactivate(const std::string& path, bool onlyLocal) { return Change(path, "FontDeactivateKZV", onlyLocal); }
};

TEST_F(FontTest, AFontFileIsActivatedForTheProcessOrTheSystem) {
  EXPECT_EQ(Activate(kFont, true), 0);
  EXPECT_EQ(win32test::fontActivations(kFont, true), 1u);
  // Private and system-wide activations are counted apart, so the first call must leave this count
  // at 0.
  EXPECT_EQ(win32test::fontActivations(kFont, false), 0u);
  EXPECT_EQ(Activate(kFont, false), 0);
  EXPECT_EQ(win32test::fontActivations(kFont, false), 1u);

  EXPECT_EQ(Deactivate(kFont, true), 0);
  EXPECT_EQ(Deactivate(kFont, true), 1);  // nothing left to remove privately
  // Two private removals must not touch the system-wide activation of the same file.
  EXPECT_EQ(win32test::fontActivations(kFont, false), 1u);
  EXPECT_EQ(Deactivate(kFont, false), 0);
  EXPECT_EQ(win32test::activeFontFiles(false), 0u);
}

TEST_F(FontTest, FilesWithoutFontsAndItemsWithoutPaths) {
  kzv::TempTree tree;
  std::ofstream(tree.path("notes.txt")) << "no font in here\n";
  struct Case {
    std::string path;
    int32_t result;
  };
  const Case cases[] = {
      {tree.path("notes.txt"), 1},
      {tree.path("missing.ttf"), 1},
      {"", -1},  // a folder item without a path
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Activate(c.path, true), c.result) << "'" << c.path << "'";
    EXPECT_EQ(Deactivate(c.path, false), c.result) << "'" << c.path << "'";
  }
  EXPECT_EQ(win32test::activeFontFiles(true), 0u);
}

TEST_F(FontTest, FunctionsTheSystemLacksAnswerMinusOne) {
  // The callback takes the export away before the plug-in starts, since the lookup happens there.
  Restart(5.9, [](rbhost::Host&) { win32test::removeExport("Gdi32", "AddFontResourceExA"); });
  EXPECT_EQ(Activate(kFont, true), -1);
  EXPECT_EQ(Deactivate(kFont, true), 1);  // its partner is there, and finds nothing active
  Restart(5.9, [](rbhost::Host&) {
    win32test::removeExport("Gdi32", "AddFontResourceExA");
    win32test::removeExport("Gdi32", "RemoveFontResourceExA");
  });
  EXPECT_EQ(Activate(kFont, true), -1);
  EXPECT_EQ(Deactivate(kFont, true), -1);
  // The functions are looked up once, at start: restoring them later changes nothing.
  win32test::restoreExport("Gdi32", "AddFontResourceExA");
  // Still -1, because the plug-in's pointer stays null although the export is back.
  EXPECT_EQ(Activate(kFont, true), -1);
}

TEST_F(FontTest, AnOlderHostPassesThePathAsItIs) {
  // Goes through activation and removal once more under host version 4.5, where the path must
  // still reach the system in a form that finds the file.
  Restart(4.5);
  EXPECT_EQ(Activate(kFont, true), 0);
  EXPECT_EQ(Deactivate(kFont, true), 0);
}

TEST_F(FontTest, IterationEnumeratesNothing) {
  EXPECT_EQ(host().callGlobal("FontGenerationCountKZV").integer(), 0);
  EXPECT_TRUE(host().callGlobal("GetFontFamilyKZV", {Value(host().string("DejaVu Sans"))}).isNil());
  // A nil string is accepted as the name because the method does not read it.
  EXPECT_TRUE(host().callGlobal("GetFontFamilyKZV", {Value::nil()}).isNil());

  const Value families(host().newObject("FontFamilyIteratorKZV"));
  EXPECT_TRUE(host().call(families, "NextFontFamily").isNil());
  host().call(families, "Reset");
  // Asked again after Reset, which must not make a family appear.
  EXPECT_TRUE(host().call(families, "NextFontFamily").isNil());
  host().call(families, "Close");

  const Value family(host().newObject("FontFamilyKZV"));
  EXPECT_TRUE(host().call(family, "Fonts").isNil());
  // The method's fixed answer is seen as empty text, while the unset Format property further down
  // is seen as nil.
  EXPECT_EQ(host().call(family, "Name").text(), "");
  EXPECT_EQ(host().call(family, "Encoding").integer(), 0);
  EXPECT_EQ(host().call(family, "GenerationCount").integer(), 0);
  host().call(family, "Close");

  const Value fonts(host().newObject("FontFamilyFontIteratorKZV"));
  EXPECT_TRUE(host().call(fonts, "NextFont").isNil());
  host().call(fonts, "Reset");
  host().call(fonts, "Close");

  const Value font(host().newObject("FontKZV"));
  EXPECT_EQ(host().call(font, "GenerationCount").integer(), 0);
  // The plug-in does not write these fields, so a new instance must read as zero, nil and false.
  EXPECT_EQ(host().get(font, "Size").integer(), 0);
  EXPECT_TRUE(host().get(font, "File").isNil());
  EXPECT_FALSE(host().get(font, "Extend").boolean());
  EXPECT_TRUE(host().get(font, "Format").isNil());
  EXPECT_THROW(host().set(font, "Bold", true), rbhost::HostError);  // read-only
}

// What an activation or deactivation may answer: 0 (fonts changed), 1 (the system changed
// none) or -1 (nothing could be tried).
bool IsFontAnswer(int32_t answer) { return answer >= -1 && answer <= 1; }

// The font activated and deactivated again with each failure point in turn. A failure
// leaves the fonts as they were; without one, and once the point has passed, each answer
// is the full one.
TEST_F(FontTest, ActivationWithEveryFailurePoint) {
  Sweep("font activation", [&](rbhost::Host& host, const rbhost::testing::SweepPoint& point) {
    rbhost::testing::SweepAnswer answer;
    const Value file(host.folderItem(kFont));
    const int32_t activated = host.call(file, "FontActivateKZV", {true}).integer();
    const unsigned active = win32test::fontActivations(kFont, true);
    EXPECT_EQ(active, activated == 0 ? 1u : 0u) << activated;
    EXPECT_TRUE(point.hit() ? IsFontAnswer(activated) : activated == 0) << activated;
    answer.part("FontActivateKZV", activated, 0);
    answer.part("the font's activations", active, 1u);

    const bool failedBefore = point.hit();
    const int32_t deactivated = host.call(file, "FontDeactivateKZV", {true}).integer();
    EXPECT_EQ(win32test::fontActivations(kFont, true), deactivated == 0 ? active - 1 : active) << deactivated;
    const int32_t full = active == 1 ? 0 : 1;  // with nothing active there is nothing to remove
    EXPECT_TRUE(point.hit() && !failedBefore ? IsFontAnswer(deactivated) : deactivated == full) << deactivated;
    answer.part("FontDeactivateKZV", deactivated, 0);
    answer.part("the font's activations after", win32test::fontActivations(kFont, true), 0u);
    return answer;
  });
}

}  // namespace
