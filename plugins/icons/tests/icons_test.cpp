// KZVIconPlugin through the host by declared names: the shell's icons rendered into
// pictures and drawn into graphics, checked by their pixels; icons stored in a file; bad
// input; and the fixed answers of everything Windows has nothing behind.
#include <win32_test_graphics.h>

#include <string>
#include <vector>

#include "icon_fixture.h"

namespace icons_test {
namespace {

using rbhost::ObjectRef;
using rbhost::Value;

TEST_F(IconTest, RenderedPicturesShowTheShellIconAtTheSizeAsked) {
  const struct {
    const char* method;
    int32_t width;
    std::string path;
    uint32_t left, right;  // colours of the opaque and the transparent half
  } cases[] = {
      {"IconKZV", 16, folder(), kSmallFolder, kWhite},
      {"IconKZV", 17, folder(), kLargeFolder, kWhite},
      {"IconKZV", 48, folder(), kLargeFolder, kWhite},
      {"IconKZV", 32, textFile(), kLargeText, kWhite},
      {"IconKZV", 16, pngWithoutExtension(), kLargePng, kWhite},
      {"IconMaskKZV", 32, folder(), kBlack, kWhite},
      {"IconMaskKZV", 16, textFile(), kBlack, kWhite},
      // An image with alpha values is blended over the picture, its mask unused.
      {"IconImageKZV", 32, folder(), kLargeFolder, kWhite},
      // Without alpha values the three forms differ: the white background ANDed with the
      // mask (all white) and XORed with the image; the image alone; the mask alone.
      {"IconKZV", 32, outlineFile(), kWhite ^ kOutline, kWhite ^ kOutline},
      {"IconImageKZV", 32, outlineFile(), kOutline, kOutline},
      {"IconMaskKZV", 32, outlineFile(), kWhite, kWhite},
      {"IconImageKZV", 16, outlineFile(), kOutline, kOutline},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.method) + "(" + std::to_string(c.width) + ") of " + c.path);
    Value picture = host().call(Value(item(c.path)), c.method, {Value(c.width)});
    ASSERT_FALSE(picture.isNil());
    EXPECT_EQ(host().pictureWidth(picture.object()), c.width);
    EXPECT_EQ(host().pictureHeight(picture.object()), c.width);
    const int32_t w = c.width;
    EXPECT_EQ(Row(host(), picture.object(), w / 2, {0, w / 2 - 2, w / 2 + 1, w - 1}),
              (std::vector<uint32_t>{c.left, c.left, c.right, c.right}));
  }
  EXPECT_EQ(win32test::liveIcons(), 0u);
}

TEST_F(IconTest, IconWithoutWidthIsTheLargeIconAt32) {
  Value picture = host().call(Value(item(folder())), "IconKZV");
  ASSERT_FALSE(picture.isNil());
  EXPECT_EQ(host().pictureWidth(picture.object()), 32);
  EXPECT_EQ(Row(host(), picture.object(), 3, {0, 15, 16, 31}),
            (std::vector<uint32_t>{kLargeFolder, kLargeFolder, kWhite, kWhite}));
}

TEST_F(IconTest, NoPictureForAPathTheShellDoesNotKnowOrAWidthNoIconHas) {
  const struct {
    std::string path;
    int32_t width;
  } cases[] = {{missing(), 32}, {folder(), 0}, {folder(), -5}, {folder(), kWidestIcon + 1}};
  for (const auto& c : cases) {
    EXPECT_TRUE(host().call(Value(item(c.path)), "IconKZV", {Value(c.width)}).isNil()) << c.path << " at " << c.width;
    EXPECT_EQ(host().liveObjects(), 0u) << "no picture is left behind";
    EXPECT_EQ(win32test::liveIcons(), 0u);
    EXPECT_EQ(win32test::liveGdiObjects(), 0u);
  }
  EXPECT_TRUE(host().call(Value(item(missing())), "IconKZV").isNil());
  EXPECT_TRUE(host().call(Value(item("")), "IconKZV").isNil()) << "a folder item without a path";
}

TEST_F(IconTest, WideIconsUpToTheWidestWhosePictureFits32Bits) {
  for (int32_t width : {1025, 2048}) {
    SCOPED_TRACE(width);
    Value picture = host().call(Value(item(folder())), "IconKZV", {Value(width)});
    ASSERT_FALSE(picture.isNil());
    EXPECT_EQ(host().pictureWidth(picture.object()), width);
    EXPECT_EQ(Row(host(), picture.object(), width / 2, {0, width / 2 - 2, width / 2 + 1, width - 1}),
              (std::vector<uint32_t>{kLargeFolder, kLargeFolder, kWhite, kWhite}));
  }
  // Drawn into a small canvas, the widest icon shows its top left corner; one wider is not drawn.
  const struct {
    int32_t width;
    bool drawn;
  } draws[] = {{kWidestIcon, true}, {kWidestIcon + 1, false}, {INT32_MAX, false}};
  for (const auto& d : draws) {
    ObjectRef canvas = host().newPicture(8, 8, 32);
    host().call(Value(item(folder())), "DrawWideIconKZV",
                {Value(host().pictureGraphics(canvas)), Value(0), Value(0), Value(d.width)});
    EXPECT_EQ(host().picturePixel(canvas, 7, 7), d.drawn ? kLargeFolder : kWhite) << d.width;
    EXPECT_TRUE(host().call(Value(item(folder())), "IconKZV", {Value(d.width)}).isNil()) << d.width;
  }
  EXPECT_EQ(win32test::liveIcons(), 0u);
}

TEST_F(IconTest, DrawingIntoAGraphicsAtAPlace) {
  ObjectRef canvas = host().newPicture(64, 64, 32);
  ObjectRef graphics = host().pictureGraphics(canvas);
  host().call(Value(item(folder())), "DrawIconKZV", {Value(graphics), Value(8), Value(4)});
  EXPECT_EQ(Row(host(), canvas, 20, {7, 8, 23, 24, 40}),
            (std::vector<uint32_t>{kWhite, kLargeFolder, kLargeFolder, kWhite, kWhite}));
  host().call(Value(item(textFile())), "DrawWideIconKZV", {Value(graphics), Value(0), Value(40), Value(16)});
  EXPECT_EQ(Row(host(), canvas, 48, {0, 7, 8}), (std::vector<uint32_t>{kSmallText, kSmallText, kWhite}));
  // Past the edges, what is inside is drawn.
  host().call(Value(item(folder())), "DrawWideIconKZV", {Value(graphics), Value(-8), Value(60), Value(48)});
  EXPECT_EQ(host().picturePixel(canvas, 0, 63), kLargeFolder);
}

TEST_F(IconTest, StoredIconsDrawAtTheSystemIconSizeByIndex) {
  const struct {
    std::string path;
    int32_t index;
    bool drawn;
  } cases[] = {{iconFile(), 0, true}, {iconFile(), 1, false}, {iconFile(), -1, false}, {textFile(), 0, false},
               {missing(), 0, false}, {folder(), 0, false}, {pipe(), 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path + " icon " + std::to_string(c.index));
    ObjectRef canvas = host().newPicture(40, 40, 32);
    ObjectRef graphics = host().pictureGraphics(canvas);
    const unsigned extractions = win32test::callsOf("ExtractIconA");
    host().call(Value(item(c.path)), "DrawWideIconKZV",
                {Value(graphics), Value(4), Value(4), Value(16), Value(c.index)});
    // Index -1 would ask how many icons the file holds: an answer, not an icon.
    EXPECT_EQ(win32test::callsOf("ExtractIconA") - extractions, c.index == -1 ? 0u : 1u);
    const std::vector<uint32_t> expected =
        c.drawn ? std::vector<uint32_t>{kWhite, kStoredIcon, kStoredIcon, kStoredIconOverWhite, kStoredIconOverWhite,
                                        kWhite}
                : std::vector<uint32_t>(6, kWhite);
    EXPECT_EQ(Row(host(), canvas, 10, {3, 4, 19, 20, 35, 36}), expected)
        << "the 32 x 32 image and its mask, its width not used";
    EXPECT_EQ(win32test::liveIcons(), 0u);
  }
}

TEST_F(IconTest, NilGraphicsAndUnusableWidthsDrawNothing) {
  ObjectRef canvas = host().newPicture(8, 8, 32);
  ObjectRef graphics = host().pictureGraphics(canvas);
  const Value nil(ObjectRef{});
  host().call(Value(item(folder())), "DrawIconKZV", {nil, Value(0), Value(0)});
  host().call(Value(item(folder())), "DrawWideIconKZV", {nil, Value(0), Value(0), Value(16)});
  host().call(Value(item(iconFile())), "DrawWideIconKZV", {nil, Value(0), Value(0), Value(16), Value(0)});
  for (int32_t width : {0, -16, kWidestIcon + 1}) {
    host().call(Value(item(folder())), "DrawWideIconKZV", {Value(graphics), Value(0), Value(0), Value(width)});
  }
  for (int32_t y = 0; y < 8; ++y)
    EXPECT_EQ(Row(host(), canvas, y, {0, 3, 7}), (std::vector<uint32_t>{kWhite, kWhite, kWhite}));
}

TEST_F(IconTest, OlderHostsAndHostsWithoutAnEntry) {
  // Rendering needs the host to make a picture and give its graphics, drawing does not. Without
  // newPicture or pluginPictureGraphicsGetter, rendering answers nil and drawing still works. Both
  // need the device context and the item's path, so losing either entry stops both. Neither needs
  // the two text encoding entries.
  const struct {
    double version;
    const char* missing;  // an entry the host lacks, or null
    bool rendered, drawn;
  } cases[] = {
      {4.5, nullptr, true, true},
      {5.0, nullptr, true, true},
      {5.4, nullptr, true, true},
      {5.9, "REALConvertString", true, true},
      {5.9, "REALGetFontEncoding", true, true},
      {5.9, "newPicture", false, true},
      {5.9, "pluginPictureGraphicsGetter", false, true},
      {5.9, "REALGraphicsDC", false, false},
      {5.9, "REALpathFromFolderItem", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.version) + " without " + (c.missing != nullptr ? c.missing : "nothing"));
    // The entry is removed while the host is being set up, so the plugin starts without it.
    Restart(c.version, [&](rbhost::Host& host) {
      if (c.missing != nullptr) host.removeEntry(c.missing);
    });
    {
      // The values live in an inner block so that they are released before the leak check that
      // follows it; otherwise the test's own picture and canvas would still be alive there.
      Value picture = host().call(Value(item(folder())), "IconKZV", {Value(int32_t{16})});
      EXPECT_EQ(!picture.isNil(), c.rendered);
      if (!picture.isNil()) {
        EXPECT_EQ(host().picturePixel(picture.object(), 0, 0), kSmallFolder);
      }
      // The test makes its canvas through the host object, not through the entry the plugin uses,
      // so it has one even in the case without newPicture.
      ObjectRef canvas = host().newPicture(32, 32, 32);
      host().call(Value(item(folder())), "DrawIconKZV", {Value(host().pictureGraphics(canvas)), Value(0), Value(0)});
      // Drawing without a width uses 32 and so the large icon, while the picture above was
      // rendered at 16 from the small one.
      EXPECT_EQ(host().picturePixel(canvas, 0, 0), c.drawn ? kLargeFolder : kWhite);
    }
    ExpectNothingLeaked();
  }
}

TEST_F(IconTest, IconOperationsAnswerFixedValuesAndReportMinusOne) {
  // One icon object serves all the cases, so any state a method left behind would carry over to
  // the next.
  ObjectRef icon = host().newObject("IconKZV");
  ObjectRef canvas = host().newPicture(4, 4, 32);
  const Value g = Value(host().pictureGraphics(canvas));
  const Value one(int32_t{1});
  const struct {
    const char* method;
    std::vector<Value> args;
    bool setsLastError;
    std::string answer;  // as Value::describe gives it
  } cases[] = {
      {"DrawIcon", {g, one, one, one, one}, true, "nil"},
      {"DrawIcon", {g, one, one, one, one, one}, true, "nil"},
      {"DrawIcon", {g, one, one, one, one, one, one}, true, "nil"},
      {"IconFamily", {}, true, "nil"},
      {"IsIconRefMaskEmpty", {}, true, "False"},
      {"GetForeground", {}, true, "nil"},
      {"GetBackground", {}, true, "nil"},
      {"RetainCount", {}, true, "Integer 0"},
      {"PointInIcon", {one, one, one, one, one, one, one}, false, "False"},
      {"RectInIcon", {one, one, one, one, one, one, one, one, one}, false, "False"},
      {"IconKZV", {Value(item(folder()))}, false, "nil"},
      {"IconKZV", {Value(host().string("TEXT")), Value(host().string("ttxt"))}, false, "nil"},
      {"IconKZV", {}, false, "nil"},
      {"Close", {}, false, "nil"},
  };
  for (const auto& c : cases) {
    // The number of arguments tells the overloads of DrawIcon and of the constructor apart in a
    // failure message.
    SCOPED_TRACE(c.method + std::to_string(c.args.size()));
    // Set to 7 before each call, a value no method writes. Afterwards -1 proves that the method
    // reported failure, and 7 that it left the field alone.
    host().set(Value(icon), "LastError", Value(int32_t{7}));
    std::vector<Value> args = c.args;
    EXPECT_EQ(host().call(Value(icon), c.method, args).describe(), c.answer);
    EXPECT_EQ(host().get(Value(icon), "LastError").integer(), c.setsLastError ? -1 : 7);
  }
  // Checked after all the calls, the three constructor forms among them: none has given the icon a
  // handle or marked it valid.
  EXPECT_EQ(host().get(Value(icon), "Handle").integer(), 0);
  EXPECT_FALSE(host().get(Value(icon), "Valid").boolean());
}

TEST_F(IconTest, IconFamilyPicturesAndDataAreFixed) {
  ObjectRef family = host().newObject("IconFamilyKZV");
  ObjectRef picture = host().newPicture(2, 2, 32);
  for (const char* name : {"Thumbnail32BitData", "Thumbnail8BitMask", "Huge1BitMask", "Huge1BitData", "Huge4BitData",
                           "Huge8BitData", "Huge32BitData", "Huge8BitMask", "Large1BitMask", "Large1BitData",
                           "Large4BitData", "Large8BitData", "Large32BitData", "Large8BitMask", "Small1BitMask",
                           "Small1BitData", "Small4BitData", "Small8BitData", "Small32BitData", "Small8BitMask"}) {
    host().set(Value(family), "LastError", Value(int32_t{7}));
    // Assigning a real picture must fail as well, and the nil read below shows that it was not
    // kept.
    host().set(Value(family), name, Value(picture));
    EXPECT_EQ(host().get(Value(family), "LastError").integer(), -1) << name << " assigned";
    // Reset between assigning and reading, since the -1 left by the assignment would otherwise
    // pass for the one the reading has to set.
    host().set(Value(family), "LastError", Value(int32_t{7}));
    EXPECT_TRUE(host().call(Value(family), name).isNil()) << name;
    EXPECT_EQ(host().get(Value(family), "LastError").integer(), -1) << name;
  }
  for (const char* command : {"WriteFile", "PutOnScrap", "Register"}) {
    host().set(Value(family), "LastError", Value(int32_t{7}));
    // PutOnScrap takes no arguments and keeps the empty list; the other two need arguments that
    // fit their declarations.
    std::vector<Value> args;
    if (std::string(command) == "WriteFile") args = {Value(item(textFile()))};
    if (std::string(command) == "Register") args = {Value(host().string("ttxt")), Value(host().string("TEXT"))};
    EXPECT_TRUE(host().call(Value(family), command, args).isNil()) << command;
    EXPECT_EQ(host().get(Value(family), "LastError").integer(), -1) << command;
  }
  host().set(Value(family), "LastError", Value(int32_t{7}));
  host().set(Value(family), "Data", Value(host().string("bytes")));
  // The bytes assigned on the line before are dropped, so reading gives an empty text.
  EXPECT_EQ(host().call(Value(family), "Data").text(), "");
  EXPECT_EQ(host().get(Value(family), "LastError").integer(), 7) << "Data leaves LastError as it was";
}

TEST_F(IconTest, FolderItemAndGlobalFixedAnswers) {
  const Value f(item(textFile()));
  EXPECT_TRUE(host().call(f, "OpenAsIconFamilyKZV").isNil());
  EXPECT_TRUE(host().call(f, "OpenAsIconsFamilyKZV").isNil());
  EXPECT_EQ(host().call(f, "RemoveCustomIconFromFileKZV").integer(), -1);
  EXPECT_EQ(host().call(f, "AddCustomIconKZV", {Value(host().newObject("IconFamilyKZV")), Value(true)}).integer(), -1);
  EXPECT_EQ(host().call(f, "FinderUpdateKZV").integer(), 0);
  EXPECT_TRUE(host().callGlobal("NewIconFamilyKZVFromScrap").isNil());
  EXPECT_TRUE(host().callGlobal("NewIconFamilyKZV").isNil());
  EXPECT_TRUE(
      host()
          .callGlobal("CompositeIconsKZV", {Value(host().newObject("IconKZV")), Value(host().newObject("IconKZV"))})
          .isNil());
}

}  // namespace
}  // namespace icons_test
