// QTUserDataKZV through the host: a list of its own made on demand, text and binary items,
// the walk of its types, the whole list as a string and rebuilt from one, a movie's own
// list borrowed, and the access keys of the movie extension.
#include "qt_core_test.h"

namespace kzvqtcore {
namespace {

const char kTitle[] = "\xA9nam";

class UserDataTest : public QTCoreTest {
 protected:
  int32_t LastError(const Value& data) { return Get(data, "Lasterror").integer(); }
};

TEST_F(UserDataTest, ANewObjectMakesItsListOnDemand) {
  const Value data = New("QTUserDataKZV");
  EXPECT_EQ(Get(data, "Handle").integer(), 0);
  EXPECT_FALSE(Get(data, "Release").boolean());
  EXPECT_EQ(LastError(data), 0);

  EXPECT_TRUE(Call(data, "GetText", {Text("name"), 1, 0}).isNil());
  EXPECT_EQ(LastError(data), -1) << "no list";
  for (const char* method : {"GetData", "RemoveData"}) {
    Set(data, "Lasterror", 5);
    Call(data, method, {Text("name"), 1});
    EXPECT_EQ(LastError(data), -1) << method;
  }
  Set(data, "Lasterror", 5);
  Call(data, "RemoveText", {Text("name"), 1, 0});
  EXPECT_EQ(LastError(data), -1);
  EXPECT_TRUE(Call(data, "BinaryData").isNil());
  EXPECT_EQ(LastError(data), -1);
  EXPECT_EQ(Call(data, "CountType", {Text("name")}).integer(), 0);
  EXPECT_EQ(qttest::liveUserDataLists(), atStart_.userDataLists) << "reading makes no list";

  Call(data, "AddText", {Text("name"), 1, 0, Text("x")});
  EXPECT_NE(Get(data, "Handle").integer(), 0);
  EXPECT_TRUE(Get(data, "Release").boolean());
  EXPECT_EQ(LastError(data), 0);
  EXPECT_EQ(Call(data, "GetText", {Text("name"), 1, 0}).text(), "x");
  EXPECT_EQ(host().stringEncoding(Call(data, "GetText", {Text("name"), 1, 0}).stringRef()), 0u);
  Call(data, "Close");
  EXPECT_EQ(Get(data, "Handle").integer(), 0);
  EXPECT_TRUE(Get(data, "Release").boolean()) << "Close keeps Release";
  EXPECT_EQ(qttest::liveUserDataLists(), atStart_.userDataLists) << "the object's own list went";
}

TEST_F(UserDataTest, TextsByIndexAndRegion) {
  const Value data = New("QTUserDataKZV");
  Call(data, "AddText", {Text(kTitle), 1, 0, Text("Title")});
  Call(data, "AddText", {Text(kTitle), 1, 0x10002, Text("Titel")});  // the region's low 16 bits: 2
  EXPECT_EQ(Call(data, "GetText", {Text(kTitle), 1, 2}).text(), "Titel");
  Call(data, "AddText", {Text(kTitle), 2, 0, Text("Second")});
  EXPECT_EQ(Call(data, "CountType", {Text(kTitle)}).integer(), 2);
  EXPECT_TRUE(Call(data, "GetText", {Text(kTitle), 1, 5}).isNil());
  EXPECT_EQ(LastError(data), userDataItemNotFound);
  Call(data, "AddText", {Text(kTitle), 5, 0, Text("Far")});
  EXPECT_EQ(LastError(data), userDataItemNotFound) << "not one past the items";
  Call(data, "RemoveText", {Text(kTitle), 1, 0});
  EXPECT_EQ(LastError(data), 0);
  EXPECT_TRUE(Call(data, "GetText", {Text(kTitle), 1, 0}).isNil());
  EXPECT_EQ(Call(data, "GetText", {Text(kTitle), 1, 2}).text(), "Titel");
  Call(data, "RemoveText", {Text(kTitle), 1, 0});
  EXPECT_EQ(LastError(data), userDataItemNotFound);
  Call(data, "Close");
}

TEST_F(UserDataTest, CountTypeWithNilLeavesLasterror) {
  const Value data = New("QTUserDataKZV");
  Call(data, "AddData", {Text("abcd"), Text("1")});
  Set(data, "Lasterror", 77);
  EXPECT_EQ(Call(data, "CountType", {Value::nil()}).integer(), 0);
  EXPECT_EQ(Call(data, "CountType", {Text("abcd")}).integer(), 1);
  EXPECT_EQ(LastError(data), 77);
  Call(data, "Close");
}

TEST_F(UserDataTest, GetNextTypeWalksTheTypes) {
  const Value data = New("QTUserDataKZV");
  EXPECT_TRUE(Call(data, "GetNextType", {Value::nil()}).isNil()) << "no list";
  EXPECT_EQ(LastError(data), -1);
  Call(data, "AddData", {Text("frst"), Text("1")});
  Call(data, "AddText", {Text("scnd"), 1, 0, Text("2")});
  Call(data, "AddData", {Text("frst"), Text("3")});
  std::vector<std::string> walk;
  Value type = Value::nil();
  for (int i = 0; i < 4; ++i) {
    Set(data, "Lasterror", 0);
    type = Call(data, "GetNextType", {type});
    EXPECT_EQ(LastError(data), -1) << "after each call";
    if (type.isNil()) break;
    walk.push_back(type.text());
  }
  EXPECT_EQ(walk, (std::vector<std::string>{"frst", "scnd"}));
  EXPECT_TRUE(type.isNil());
  Call(data, "Close");
}

TEST_F(UserDataTest, BinaryItems) {
  const Value data = New("QTUserDataKZV");
  Call(data, "AddData", {Text("empt"), Value::nil()});
  EXPECT_EQ(LastError(data), 0);
  EXPECT_EQ(Call(data, "CountType", {Text("empt")}).integer(), 1) << "an item of 0 bytes";
  Set(data, "Lasterror", 5);
  EXPECT_TRUE(Call(data, "GetData", {Text("empt"), 1}).isNil());
  EXPECT_EQ(LastError(data), 0);

  const std::string bytes("\x00\x01\xFF zero", 8);
  Call(data, "AddData", {Text("bin "), Text(bytes)});
  const Value read = Call(data, "GetData", {Text("bin "), 1});
  EXPECT_EQ(read.text(), bytes);
  EXPECT_EQ(host().stringEncoding(read.stringRef()), 0u);
  EXPECT_TRUE(Call(data, "GetData", {Text("bin "), 2}).isNil());
  EXPECT_EQ(LastError(data), userDataItemNotFound);
  Call(data, "RemoveData", {Text("bin "), 1});
  EXPECT_EQ(LastError(data), 0);
  EXPECT_EQ(Call(data, "CountType", {Text("bin ")}).integer(), 0);
  Call(data, "RemoveData", {Text("bin "), 1});
  EXPECT_EQ(LastError(data), userDataItemNotFound);
  Call(data, "Close");
}

TEST_F(UserDataTest, BinaryDataRoundTripBetweenTwoLists) {
  const Value first = New("QTUserDataKZV");
  Call(first, "AddText", {Text(kTitle), 1, 0, Text("Title")});
  Call(first, "AddData", {Text("play"), Text("\x01")});
  const Value whole = Call(first, "BinaryData");
  EXPECT_EQ(LastError(first), 0);
  EXPECT_EQ(host().stringEncoding(whole.stringRef()), 0xFFFFu);

  const Value second = New("QTUserDataKZV");
  Call(second, "AddData", {Text("gone"), Text("x")});
  Set(second, "BinaryData", whole);
  EXPECT_EQ(LastError(second), 0);
  EXPECT_TRUE(Get(second, "Release").boolean());
  EXPECT_NE(Get(second, "Handle").integer(), Get(first, "Handle").integer());
  EXPECT_EQ(Call(second, "BinaryData").text(), whole.text()) << "an equal list";
  EXPECT_EQ(Call(second, "GetText", {Text(kTitle), 1, 0}).text(), "Title");
  EXPECT_EQ(Call(second, "CountType", {Text("gone")}).integer(), 0) << "the old list was dropped";
  EXPECT_EQ(qttest::liveUserDataLists(), atStart_.userDataLists + 2) << "the old list was disposed of";

  Set(second, "BinaryData", Value::nil());
  EXPECT_EQ(Get(second, "Handle").integer(), 0);
  EXPECT_EQ(LastError(second), -1);
  Set(second, "BinaryData", Text("not a list"));
  EXPECT_EQ(Get(second, "Handle").integer(), 0);
  EXPECT_EQ(LastError(second), paramErr);
  Call(first, "Close");
  Call(second, "Close");
}

TEST_F(UserDataTest, AMovieListIsBorrowed) {
  qttest::MovieSpec spec = VideoMovie();
  spec.userData = {{qttest::UserDataItem{FOUR_CHAR_CODE("play"), "\x01"}}};
  const Value movie = MovieOf(spec);
  {
    const Value data = Call(movie, "UserDataKZV");
    ASSERT_FALSE(data.isNil());
    EXPECT_TRUE(host().isA(data.object(), "QTUserDataKZV"));
    EXPECT_FALSE(Get(data, "Release").boolean());
    EXPECT_EQ(Get(data, "Lasterror").integer(), 0);
    EXPECT_EQ(Call(data, "GetData", {Text("play"), 1}).text(), "\x01");
    Call(data, "AddData", {Text("note"), Text("kept")});
    Call(data, "Close");
    EXPECT_EQ(Get(data, "Handle").integer(), 0);
  }
  const Value again = Call(movie, "UserDataKZV");
  EXPECT_EQ(Call(again, "GetData", {Text("play"), 1}).text(), "\x01") << "the movie's list is intact";
  EXPECT_EQ(Call(again, "GetData", {Text("note"), 1}).text(), "kept");

  EXPECT_TRUE(Call(New("Movie"), "UserDataKZV").isNil()) << "no movie";
  host().failEntry("PluginNewInstance");
  EXPECT_TRUE(Call(movie, "UserDataKZV").isNil());
}

TEST_F(UserDataTest, AccessKeys) {
  const Value movie = New("Movie");  // the receiver is not used
  EXPECT_EQ(Call(movie, "RegisterAccessKeyKZV", {Text("Type"), false, Text("secret")}).integer(), 0);
  EXPECT_EQ(Call(movie, "UnregisterAccessKeyKZV", {Text("Type"), false, Text("secret")}).integer(), 0);
  EXPECT_EQ(Call(movie, "UnregisterAccessKeyKZV", {Text("Type"), false, Text("secret")}).integer(),
            cannotFindAtomErr)
      << "QuickTime's own code";
  EXPECT_EQ(Call(movie, "RegisterAccessKeyKZV", {Text("Type"), false, Value::nil()}).integer(), paramErr)
      << "no key passes no handle";
  qttest::failCall("PtrToHand", 1);
  EXPECT_EQ(Call(movie, "RegisterAccessKeyKZV", {Text("Type"), true, Text("secret")}).integer(), -1)
      << "the key cannot be copied";
}

}  // namespace
}  // namespace kzvqtcore
