// Metadata through the host: the movie's QTMetaDataKZV, its walk, counts, items added and
// removed, QTMetaDataItemKZV's values and properties, the failure values of a closed
// metadata object, items read from files ffmpeg writes and written into files ffprobe
// reads.
#include <algorithm>
#include <cstring>

#include "qt_movie_test.h"

namespace kzvqtmovie {
namespace {

using MetadataTest = QTMovieTest;

class MetadataTestWithMovie : public MetadataTest {
 protected:
  Value S(const std::string& text) { return Value(host().string(text)); }
  Value Add(const Value& metadata, const std::string& storage, const std::string& keyFormat, const std::string& key,
            const std::string& value) {
    return Call(metadata, "AddItem", {S(storage), S(keyFormat), S(key), S(value), 1});
  }
  // "key=value" of the items the walk visits, up to the item with identifier 0.
  std::vector<std::string> Walk(const Value& metadata) {
    std::vector<std::string> items;
    for (Value item = Call(metadata, "FirstItem"); !item.isNil(); item = Call(metadata, "NextItem")) {
      const Value key = Call(item, "GetPropertyString", {S("key ")});
      if (key.isNil()) break;  // the walk's end
      items.push_back(key.text() + "=" + Call(item, "GetString").text());
      if (items.size() > 20) break;
    }
    return items;
  }
  int32_t LastError(const Value& object) { return Get(object, "Lasterror").integer(); }
};

const std::string kTitle = "\xA9nam";

TEST_F(MetadataTestWithMovie, ItemsAreWalkedInOrderAndRemoved) {
  const Value movie = MovieOf(VideoMovie());
  const Value metadata = Call(movie, "MetaDataKZV");
  ASSERT_FALSE(metadata.isNil());
  EXPECT_NE(Get(metadata, "Handle").integer(), 0);
  EXPECT_EQ(Call(metadata, "CountItems").integer(), 0);
  EXPECT_EQ(LastError(metadata), 0);
  const Value end = Call(metadata, "FirstItem");
  ASSERT_FALSE(end.isNil()) << "no items: an item of identifier 0";
  EXPECT_TRUE(Call(end, "GetString").isNil());
  EXPECT_EQ(LastError(end), kQTMetaDataInvalidItemErr);

  const Value reel = Add(metadata, "mdta", "mdta", "com.example.reel", "7");
  ASSERT_FALSE(reel.isNil());
  EXPECT_EQ(LastError(metadata), 0);
  Add(metadata, "udta", "udta", kTitle, "Stamped");
  Add(metadata, "itms", "itsk", "\xA9" "ART", "Someone");
  EXPECT_TRUE(Add(metadata, "mdta", "udta", "com.example.bad", "x").isNil()) << "a key format the storage lacks";
  EXPECT_EQ(LastError(metadata), kQTMetaDataInvalidKeyFormatErr);
  EXPECT_EQ(Call(metadata, "CountItems").integer(), 3);
  EXPECT_EQ(Walk(metadata),
            (std::vector<std::string>{"com.example.reel=7", kTitle + "=Stamped", "\xA9" "ART=Someone"}));

  EXPECT_EQ(Call(metadata, "CountItemsWithKey", {S("mdta"), S("mdta"), S("com.example.reel")}).integer(), 1);
  // The host passes "" as nil: no restriction. A space is padded to four spaces, which is no
  // storage format.
  EXPECT_EQ(Call(metadata, "CountItemsWithKey", {S(""), S(""), S("")}).integer(), 3);
  EXPECT_EQ(Call(metadata, "CountItemsWithKey", {S(" "), S(" "), S("")}).integer(), 0);
  EXPECT_EQ(LastError(metadata), kQTMetaDataInvalidStorageFormatErr);

  // Removing the item the walk stands on starts the walk again.
  const Value first = Call(metadata, "FirstItem");
  Call(metadata, "RemoveItem", {first});
  EXPECT_EQ(LastError(metadata), 0);
  const Value next = Call(metadata, "NextItem");
  EXPECT_EQ(Call(next, "GetString").text(), "Stamped");
  Call(metadata, "RemoveItem", {first});
  EXPECT_EQ(LastError(metadata), kQTMetaDataInvalidItemErr);
  Call(metadata, "RemoveItem", {Value()});
  EXPECT_EQ(LastError(metadata), -1);
  Call(metadata, "RemoveItemsWithKey", {S("udta"), S("udta"), S(kTitle)});
  EXPECT_EQ(LastError(metadata), 0);
  EXPECT_EQ(Walk(metadata), (std::vector<std::string>{"\xA9" "ART=Someone"}));
  Call(metadata, "Close");
}

TEST_F(MetadataTestWithMovie, ItemValuesAndProperties) {
  const Value movie = MovieOf(VideoMovie());
  const Value metadata = Call(movie, "MetaDataKZV");
  const Value item = Add(metadata, "mdta", "mdta", "com.example.reel", "7");
  Call(item, "SetString", {S("Eight"), 1});
  EXPECT_EQ(LastError(item), 0);
  EXPECT_EQ(Call(item, "GetString").text(), "Eight");
  const Value memory = Call(item, "GetMemory");
  ASSERT_FALSE(memory.isNil());
  EXPECT_EQ(std::string(reinterpret_cast<char*>(host().memoryBlockBytes(memory.object())), 5), "Eight");

  const Value block(host().memoryBlock(8));
  std::memcpy(host().memoryBlockBytes(block.object()), "abcdefgh", 8);
  Call(item, "SetMemory", {block, 2, 3, 0});
  EXPECT_EQ(Call(item, "GetString").text(), "cde");
  Call(item, "SetMemory", {block, 6, 3, 0});
  EXPECT_EQ(LastError(item), -1) << "bytes past the memoryblock's end are not taken";
  EXPECT_EQ(Call(item, "GetString").text(), "cde");

  EXPECT_TRUE(Call(item, "GetPropertyString", {S("loc ")}).isNil()) << "a property of size 0";
  EXPECT_EQ(LastError(item), 0);
  Call(item, "SetPropertyString", {S("loc "), S("enUS")});
  EXPECT_EQ(Call(item, "GetPropertyString", {S("loc ")}).text(), "enUS");
  Call(item, "SetPropertyString", {S("key "), S("other")});
  EXPECT_EQ(LastError(item), kQTPropertyReadOnlyErr);
  Call(item, "SetPropertyMemory", {S("dtyp"), block, 0, 4});
  EXPECT_EQ(Call(item, "GetPropertyMemory", {S("dtyp")}).isNil(), false);
  Call(item, "SetPropertyMemory", {S("dtyp"), block, 7, 4});
  EXPECT_EQ(LastError(item), -1);
  EXPECT_TRUE(Call(item, "GetPropertyString", {Value()}).isNil()) << "nil: the ID of four spaces";
  EXPECT_EQ(LastError(item), kQTPropertyNotSupportedErr);

  EXPECT_TRUE(Call(metadata, "GetPropertyString", {S("key ")}).isNil());
  EXPECT_EQ(LastError(metadata), kQTPropertyNotSupportedErr);
  Call(metadata, "SetPropertyMemory", {S("key "), block, 9, 1});
  EXPECT_EQ(LastError(metadata), -1);

  Call(item, "Close");
  EXPECT_TRUE(Call(item, "GetString").isNil());
  EXPECT_EQ(LastError(item), -1);
  Call(item, "Close");
  Call(metadata, "Close");
}

// An item keeps its metadata object and its count: it works on after the program let the
// metadata object go.
TEST_F(MetadataTestWithMovie, AnItemOutlivesWhatFoundIt) {
  const Value movie = MovieOf(VideoMovie());
  Value item;
  {
    Value metadata = Call(movie, "MetaDataKZV");
    item = Add(metadata, "udta", "udta", kTitle, "Kept");
  }
  EXPECT_EQ(Call(item, "GetString").text(), "Kept");
  Call(item, "Close");
}

TEST_F(MetadataTestWithMovie, AClosedMetadataObject) {
  const Value movie = MovieOf(VideoMovie());
  const Value metadata = Call(movie, "MetaDataKZV");
  Call(metadata, "Close");
  EXPECT_EQ(Get(metadata, "Handle").integer(), 0);
  const Value block(host().memoryBlock(4));
  const struct {
    const char* method;
    std::vector<Value> args;
    const char* answer;
  } kCases[] = {
      {"SetPropertyString", {S("name"), S("x")}, "nil"},
      {"SetPropertyMemory", {S("name"), block, 0, 4}, "nil"},
      {"GetPropertyString", {S("name")}, "nil String"},
      {"GetPropertyMemory", {S("name")}, "nil"},
      {"FirstItem", {}, "nil"},
      {"NextItem", {}, "nil"},
      {"RemoveItemsWithKey", {S("mdta"), S("mdta"), S("k")}, "nil"},
      {"CountItemsWithKey", {S("mdta"), S("mdta"), S("k")}, "Integer 0"},
      {"AddItem", {S("mdta"), S("mdta"), S("k"), S("v"), 1}, "nil"},
  };
  for (const auto& c : kCases) {
    std::vector<Value> args = c.args;
    EXPECT_EQ(host().call(metadata, c.method, args).describe(), c.answer) << c.method;
    EXPECT_EQ(LastError(metadata), -1) << c.method;
  }
  // These two ask QuickTime with no reference, and keep its answer.
  EXPECT_EQ(Call(metadata, "CountItems").integer(), 0);
  EXPECT_EQ(LastError(metadata), paramErr);
  const Value other = Call(movie, "MetaDataKZV");
  const Value item = Add(other, "udta", "udta", kTitle, "x");
  Call(metadata, "RemoveItem", {item});
  EXPECT_EQ(LastError(metadata), paramErr);
  Call(item, "Close");
  Call(other, "Close");
  Call(metadata, "Close");  // harmless again
}

TEST_F(MetadataTestWithMovie, WhatFfmpegWroteAndWhatFfprobeReads) {
  const std::string written = qtfixtures::MadeByFfmpeg(
      "metadata by ffmpeg.mov", "-f lavfi -i testsrc=size=32x24:rate=10:duration=0.2 -c:v qtrle -movflags "
                                "use_metadata_tags -metadata com.example.reel=7 -metadata title=Keyed");
  {
    const Value movie = MovieOfFile(written);
    const Value metadata = Call(movie, "MetaDataKZV");
    const std::vector<std::string> walked = Walk(metadata);
    const qtfixtures::Json probe = qtfixtures::ProbeJson(written);
    for (const char* key : {"com.example.reel", "title", "encoder"}) {
      const std::string item = std::string(key) + "=" + probe["format"]["tags"][key].text();
      EXPECT_NE(std::find(walked.begin(), walked.end(), item), walked.end()) << item;
    }
    Call(metadata, "Close");
  }

  const Value movie = MovieOf(VideoMovie());
  const Value metadata = Call(movie, "MetaDataKZV");
  Add(metadata, "mdta", "mdta", "com.example.camera", "B");
  Add(metadata, "udta", "udta", kTitle, "Stamped");
  Call(metadata, "Close");
  const std::string path = qtfixtures::Scratch("metadata through the host.mov");
  ASSERT_EQ(Call(movie, "SaveKZV", {Item(path), true, false}).integer(), 0);
  const qtfixtures::Json probe = qtfixtures::ProbeJson(path);
  EXPECT_EQ(probe["format"]["tags"]["com.example.camera"].text(), "B");
  EXPECT_EQ(probe["format"]["tags"]["title"].text(), "Stamped");
}

TEST_F(MetadataTestWithMovie, ATracksMetadata) {
  const Value movie = MovieOf(VideoMovie());
  const Value track = Call(movie, "GetTrackIndexKZV", {1});
  const Value metadata = Call(track, "MetaDataKZV");
  ASSERT_FALSE(metadata.isNil());
  EXPECT_EQ(LastError(track), 0);
  Add(metadata, "mdta", "mdta", "com.example.camera", "B");
  EXPECT_EQ(Walk(Call(movie, "MetaDataKZV")), std::vector<std::string>{}) << "the track's own, not the movie's";
  const Value again = Call(track, "MetaDataKZV");
  EXPECT_EQ(Walk(again), (std::vector<std::string>{"com.example.camera=B"}));
  Set(track, "TrackHandle", 0);
  EXPECT_TRUE(Call(track, "MetaDataKZV").isNil());
  EXPECT_EQ(LastError(track), invalidTrack) << "no track: QuickTime's answer";
  Call(again, "Close");
  Call(metadata, "Close");
}

}  // namespace
}  // namespace kzvqtmovie
