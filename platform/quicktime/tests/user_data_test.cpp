// User data lists beyond their binary items: text items holding one text per region, and
// whole lists put into handles as movie files store them and made again from such handles.
#include <fstream>
#include <iterator>

#include <fixtures.h>

#include "quicktime_test.h"

namespace {

const OSType kTitle = 0xA96E616D;  // '©nam'

// Big-endian, as atoms hold numbers.
std::string Big(uint32_t value, int width) {
  std::string bytes;
  for (int i = width - 1; i >= 0; --i) bytes.push_back(static_cast<char>(value >> (8 * i)));
  return bytes;
}

std::string Atom(OSType type, const std::string& payload) {
  return Big(static_cast<uint32_t>(payload.size() + 8), 4) + Big(type, 4) + payload;
}

std::string RegionText(uint16_t region, const std::string& text) {
  return Big(static_cast<uint32_t>(text.size()), 2) + Big(region, 2) + text;
}

class UserDataTest : public QuickTimeTest {
 protected:
  void SetUp() override {
    QuickTimeTest::SetUp();
    ASSERT_EQ(NewUserData(&list), noErr);
  }
  void TearDown() override {
    EXPECT_EQ(DisposeUserData(list), noErr);
    QuickTimeTest::TearDown();
  }

  OSErr AddText(const std::string& text, OSType type, long index, short region) {
    Handle handle = HandleOf(text);
    const OSErr result = AddUserDataText(list, handle, type, index, region);
    DisposeHandle(handle);
    return result;
  }
  // The text, or the result code that stood in its way.
  std::string Text(OSType type, long index, short region) {
    Handle handle = NewHandle(0);
    const OSErr result = GetUserDataText(list, handle, type, index, region);
    const std::string text = result == noErr ? BytesOf(handle) : "error " + std::to_string(result);
    DisposeHandle(handle);
    return text;
  }
  std::string ItemBytes(OSType type, long index) {
    Handle handle = NewHandle(0);
    const OSErr result = GetUserData(list, handle, type, index);
    const std::string bytes = result == noErr ? BytesOf(handle) : "error " + std::to_string(result);
    DisposeHandle(handle);
    return bytes;
  }
  std::string Put(UserData userData) {
    Handle handle = NewHandle(0);
    EXPECT_EQ(PutUserDataIntoHandle(userData, handle), noErr);
    const std::string bytes = BytesOf(handle);
    DisposeHandle(handle);
    return bytes;
  }

  UserData list = nullptr;
};

TEST_F(UserDataTest, TextItemsHoldOneTextPerRegion) {
  EXPECT_EQ(AddText("Title", kTitle, 1, 0), noErr);
  EXPECT_EQ(ItemBytes(kTitle, 1), RegionText(0, "Title")) << "as a file stores a text item";
  EXPECT_EQ(AddText("Titel", kTitle, 1, 2), noErr);
  EXPECT_EQ(AddText("Name", kTitle, 1, 0), noErr) << "replaces the region's text";
  EXPECT_EQ(CountUserDataType(list, kTitle), 1);
  EXPECT_EQ(ItemBytes(kTitle, 1), RegionText(0, "Name") + RegionText(2, "Titel"));
  EXPECT_EQ(Text(kTitle, 1, 2), "Titel");
  EXPECT_EQ(Text(kTitle, 0, 0), "Name") << "index 0 is the first";

  EXPECT_EQ(AddText("Second", kTitle, 2, -1), noErr) << "one past the items adds one";
  EXPECT_EQ(ItemBytes(kTitle, 2), RegionText(0xFFFF, "Second")) << "the region's low 16 bits";
  EXPECT_EQ(AddText("Far", kTitle, 4, 0), userDataItemNotFound);
  EXPECT_EQ(AddText("", kTitle, 3, 7), noErr) << "an empty text";
  EXPECT_EQ(Text(kTitle, 3, 7), "");
  EXPECT_EQ(CountUserDataType(list, kTitle), 3);

  const struct {
    const char* what;
    OSType type;
    long index;
    short region;
  } missing[] = {
      {"a region the item lacks", kTitle, 1, 5},
      {"an index past the items", kTitle, 4, 0},
      {"a type the list lacks", FOUR_CHAR_CODE("none"), 1, 0},
  };
  for (const auto& c : missing) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Text(c.type, c.index, c.region), "error " + std::to_string(userDataItemNotFound));
    EXPECT_EQ(RemoveUserDataText(list, c.type, c.index, c.region), userDataItemNotFound);
  }
  EXPECT_EQ(GetUserDataText(list, nullptr, kTitle, 1, 0), nilHandleErr);
  EXPECT_EQ(AddUserDataText(list, nullptr, kTitle, 1, 0), nilHandleErr);

  EXPECT_EQ(RemoveUserDataText(list, kTitle, 1, 0), noErr);
  EXPECT_EQ(ItemBytes(kTitle, 1), RegionText(2, "Titel"));
  EXPECT_EQ(RemoveUserDataText(list, kTitle, 1, 2), noErr) << "its last text";
  EXPECT_EQ(CountUserDataType(list, kTitle), 2) << "the item went with it";
  EXPECT_EQ(Text(kTitle, 1, -1), "Second");
}

TEST_F(UserDataTest, ItemsThatAreNoTextsAreLeftAlone) {
  Handle binary = HandleOf(std::string("\x00\x09\x00\x00xyz", 7));  // a text longer than the item
  ASSERT_EQ(AddUserData(list, binary, FOUR_CHAR_CODE("abcd")), noErr);
  DisposeHandle(binary);
  EXPECT_EQ(AddText("text", FOUR_CHAR_CODE("abcd"), 1, 0), paramErr);
  EXPECT_EQ(Text(FOUR_CHAR_CODE("abcd"), 1, 0), "error " + std::to_string(paramErr));
  EXPECT_EQ(RemoveUserDataText(list, FOUR_CHAR_CODE("abcd"), 1, 0), paramErr);
  EXPECT_EQ(ItemBytes(FOUR_CHAR_CODE("abcd"), 1), std::string("\x00\x09\x00\x00xyz", 7));

  EXPECT_EQ(AddText(std::string(0x10000, 'x'), kTitle, 1, 0), paramErr) << "longer than 16 bits count";
  EXPECT_EQ(CountUserDataType(list, kTitle), 0);
}

TEST_F(UserDataTest, AHandleHoldsTheListAsAUserDataAtom) {
  EXPECT_EQ(Put(list), Atom(FOUR_CHAR_CODE("udta"), "")) << "an empty list";
  ASSERT_EQ(AddText("Title", kTitle, 1, 0), noErr);
  Handle data = HandleOf("\x01");
  ASSERT_EQ(AddUserData(list, data, FOUR_CHAR_CODE("play")), noErr);
  ASSERT_EQ(AddUserData(list, data, kTitle), noErr);
  DisposeHandle(data);
  const std::string bytes = Put(list);
  EXPECT_EQ(bytes, Atom(FOUR_CHAR_CODE("udta"), Atom(kTitle, RegionText(0, "Title")) +
                                                     Atom(FOUR_CHAR_CODE("play"), "\x01") + Atom(kTitle, "\x01")));

  Handle handle = HandleOf(bytes);
  UserData copy = nullptr;
  ASSERT_EQ(NewUserDataFromHandle(handle, &copy), noErr);
  DisposeHandle(handle);
  EXPECT_EQ(Put(copy), bytes) << "the same items in the same order";
  EXPECT_EQ(GetNextUserDataType(copy, 0), static_cast<long>(kTitle));
  EXPECT_EQ(GetNextUserDataType(copy, kTitle), static_cast<long>(FOUR_CHAR_CODE("play")));
  EXPECT_EQ(CountUserDataType(copy, kTitle), 2);
  EXPECT_EQ(DisposeUserData(copy), noErr);

  Handle empty = NewHandle(0);
  ASSERT_EQ(NewUserDataFromHandle(empty, &copy), noErr) << "an empty handle";
  EXPECT_EQ(GetNextUserDataType(copy, 0), 0);
  EXPECT_EQ(DisposeUserData(copy), noErr);
  DisposeHandle(empty);

  EXPECT_EQ(PutUserDataIntoHandle(list, nullptr), nilHandleErr);
  EXPECT_EQ(PutUserDataIntoHandle(reinterpret_cast<UserData>(0x1234), handle), paramErr) << "no list";
}

TEST_F(UserDataTest, HandlesThatHoldNoListMakeNone) {
  const std::string item = Atom(FOUR_CHAR_CODE("abcd"), "xy");
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"fewer bytes than an atom's header", std::string("\0\0\0\x08udt", 7)},
      {"another atom", Atom(FOUR_CHAR_CODE("moov"), item)},
      {"a size past the handle", Big(100, 4) + "udta" + item},
      {"a size short of the handle", Atom(FOUR_CHAR_CODE("udta"), item) + "more"},
      {"an item past the atom", Atom(FOUR_CHAR_CODE("udta"), Big(20, 4) + "abcdxy")},
      {"an item smaller than its header", Atom(FOUR_CHAR_CODE("udta"), Big(4, 4) + "abcd")},
  };
  const size_t listsBefore = qttest::liveUserDataLists();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Handle handle = HandleOf(c.bytes);
    UserData made = reinterpret_cast<UserData>(0x1234);
    EXPECT_EQ(NewUserDataFromHandle(handle, &made), paramErr);
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(qttest::liveUserDataLists(), listsBefore);
    DisposeHandle(handle);
  }
  UserData made = nullptr;
  EXPECT_EQ(NewUserDataFromHandle(nullptr, &made), nilHandleErr);
  Handle handle = HandleOf(Atom(FOUR_CHAR_CODE("udta"), item));
  EXPECT_EQ(NewUserDataFromHandle(handle, nullptr), paramErr);
  DisposeHandle(handle);
}

// The handle's atom is the one a movie file holds for the movie's user data.
TEST_F(UserDataTest, AMovieFileHoldsTheSameAtom) {
  qttest::MovieSpec spec{600, {qttest::TrackSpec()}, {}};
  spec.userData = {{kTitle, RegionText(0, "Title")}, {FOUR_CHAR_CODE("play"), "\x01"}};
  const std::string path = qtfixtures::Scratch("user data.mov");
  ASSERT_TRUE(qttest::writeMovieFile(spec, path));
  std::ifstream in(path, std::ios::binary);
  const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

  const Movie movie = OpenMovie(path);
  ASSERT_NE(movie, nullptr);
  const std::string atom = Put(GetMovieUserData(movie));
  DisposeMovie(movie);
  EXPECT_EQ(atom, Atom(FOUR_CHAR_CODE("udta"),
                       Atom(kTitle, RegionText(0, "Title")) + Atom(FOUR_CHAR_CODE("play"), "\x01")));
  EXPECT_NE(file.find(atom), std::string::npos) << "the movie's 'udta' atom";
}

}  // namespace
