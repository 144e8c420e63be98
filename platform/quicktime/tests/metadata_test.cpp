// Metadata of movies and tracks: items of QuickTime's, the user data texts' and iTunes'
// storage formats walked, counted, added, changed and removed through reference-counted
// references, with their properties; read from files ffmpeg writes and written to files
// that ffprobe reads, with the keys and values ffprobe gives.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <fixtures.h>

#include "movie_saving.h"
#include "quicktime_test.h"

namespace {

using MetadataTest = QuickTimeTest;

const UInt8* Bytes(const std::string& text) { return reinterpret_cast<const UInt8*>(text.data()); }

std::string ItemValue(QTMetaDataRef metadata, QTMetaDataItem item) {
  ByteCount size = 0;
  if (QTMetaDataGetItemValue(metadata, item, nullptr, 0, &size) != noErr) return "(failed)";
  std::string value(size, '\0');
  if (QTMetaDataGetItemValue(metadata, item, reinterpret_cast<UInt8*>(&value[0]), size, &size) != noErr) {
    return "(failed)";
  }
  return value;
}

std::string ItemProperty(QTMetaDataRef metadata, QTMetaDataItem item, QTPropertyID id) {
  ByteCount size = 0;
  if (QTMetaDataGetItemPropertyInfo(metadata, item, kPropertyClass_MetaDataItem, id, nullptr, &size, nullptr) !=
      noErr) {
    return "(failed)";
  }
  std::string value(size, '\0');
  if (QTMetaDataGetItemProperty(metadata, item, kPropertyClass_MetaDataItem, id, size, &value[0], &size) != noErr) {
    return "(failed)";
  }
  return value;
}

// "storage key=value" of each item in the walk's order.
std::vector<std::string> Walk(QTMetaDataRef metadata) {
  std::vector<std::string> items;
  QTMetaDataItem item = 0;
  while (QTMetaDataGetNextItem(metadata, 0, item, 0, nullptr, 0, &item) == noErr && item != 0) {
    std::string storage = ItemProperty(metadata, item, kQTMetaDataItemPropertyID_StorageFormat);
    storage = storage.size() == 4 ? TextOf(*reinterpret_cast<const OSType*>(storage.data())) : "?";
    items.push_back(storage + " " + ItemProperty(metadata, item, kQTMetaDataItemPropertyID_Key) + "=" +
                    ItemValue(metadata, item));
  }
  return items;
}

QTMetaDataItem Add(QTMetaDataRef metadata, OSType storage, OSType keyFormat, const std::string& key,
                   const std::string& value) {
  QTMetaDataItem item = 0;
  EXPECT_EQ(QTMetaDataAddItem(metadata, storage, keyFormat, Bytes(key), key.size(), Bytes(value), value.size(),
                              kQTMetaDataTypeUTF8, &item),
            noErr)
      << key;
  return item;
}

const std::string kTitle = "\xA9nam";
const std::string kArtist = "\xA9" "ART";

TEST_F(MetadataTest, ItemsAreAddedWalkedAndRemoved) {
  Movie movie = NewMovie(0);
  QTMetaDataRef metadata = nullptr;
  ASSERT_EQ(QTCopyMovieMetaData(movie, &metadata), noErr);
  ItemCount count = 99;
  EXPECT_EQ(QTMetaDataGetItemCountWithKey(metadata, 0, 0, nullptr, 0, &count), noErr);
  EXPECT_EQ(count, 0u);
  QTMetaDataItem item = 99;
  EXPECT_EQ(QTMetaDataGetNextItem(metadata, 0, 0, 0, nullptr, 0, &item), noErr);
  EXPECT_EQ(item, 0u) << "no items: the walk ends at once";

  const QTMetaDataItem reel =
      Add(metadata, kQTMetaDataStorageFormatQuickTime, kQTMetaDataKeyFormatQuickTime, "com.example.reel", "7");
  const QTMetaDataItem title =
      Add(metadata, kQTMetaDataStorageFormatUserData, kQTMetaDataKeyFormatUserData, kTitle, "Stamped");
  Add(metadata, kQTMetaDataStorageFormatiTunes, kQTMetaDataKeyFormatiTunesShortForm, kArtist, "Someone");
  Add(metadata, kQTMetaDataStorageFormatQuickTime, kQTMetaDataKeyFormatQuickTime, "com.example.reel", "8");
  EXPECT_EQ(Walk(metadata), (std::vector<std::string>{"mdta com.example.reel=7", "udta " + kTitle + "=Stamped",
                                                      "itms " + kArtist + "=Someone", "mdta com.example.reel=8"}));
  const std::string key = "com.example.reel";
  EXPECT_EQ(QTMetaDataGetItemCountWithKey(metadata, kQTMetaDataStorageFormatQuickTime, kQTMetaDataKeyFormatQuickTime,
                                          Bytes(key), key.size(), &count),
            noErr);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(QTMetaDataGetItemCountWithKey(metadata, kQTMetaDataStorageFormatUserData, 0, nullptr, 0, &count), noErr);
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(QTMetaDataGetItemCountWithKey(metadata, FOUR_CHAR_CODE("    "), FOUR_CHAR_CODE("    "), Bytes(""), 0,
                                          &count),
            kQTMetaDataInvalidStorageFormatErr);
  EXPECT_EQ(QTMetaDataGetItemCountWithKey(metadata, 0, FOUR_CHAR_CODE("    "), nullptr, 0, &count),
            kQTMetaDataInvalidKeyFormatErr);

  // Keys of the wrong kind for their storage.
  for (const auto& bad : {std::pair<OSType, OSType>{kQTMetaDataStorageFormatQuickTime, kQTMetaDataKeyFormatUserData},
                          {kQTMetaDataStorageFormatUserData, kQTMetaDataKeyFormatUserData},
                          {FOUR_CHAR_CODE("    "), kQTMetaDataKeyFormatUserData}}) {
    const std::string longKey = "longer than four";
    EXPECT_NE(QTMetaDataAddItem(metadata, bad.first, bad.second, Bytes(longKey), longKey.size(), nullptr, 0, 1, &item),
              noErr);
  }

  EXPECT_EQ(QTMetaDataSetItem(metadata, title, const_cast<UInt8*>(Bytes("Renamed")), 7, kQTMetaDataTypeUTF8), noErr);
  EXPECT_EQ(ItemValue(metadata, title), "Renamed");
  EXPECT_EQ(QTMetaDataRemoveItem(metadata, reel), noErr);
  EXPECT_EQ(QTMetaDataRemoveItem(metadata, reel), kQTMetaDataInvalidItemErr);
  EXPECT_EQ(QTMetaDataGetNextItem(metadata, 0, reel, 0, nullptr, 0, &item), kQTMetaDataInvalidItemErr);
  EXPECT_EQ(QTMetaDataRemoveItemsWithKey(metadata, kQTMetaDataStorageFormatQuickTime, kQTMetaDataKeyFormatQuickTime,
                                         Bytes(key), key.size()),
            noErr);
  EXPECT_EQ(Walk(metadata),
            (std::vector<std::string>{"udta " + kTitle + "=Renamed", "itms " + kArtist + "=Someone"}));
  EXPECT_EQ(QTMetaDataRelease(metadata), noErr);
  DisposeMovie(movie);
}

TEST_F(MetadataTest, ItemPropertiesOfClassMdit) {
  Movie movie = NewMovie(0);
  QTMetaDataRef metadata = nullptr;
  ASSERT_EQ(QTCopyMovieMetaData(movie, &metadata), noErr);
  const QTMetaDataItem item =
      Add(metadata, kQTMetaDataStorageFormatQuickTime, kQTMetaDataKeyFormatQuickTime, "com.example.empty", "");
  EXPECT_EQ(ItemValue(metadata, item), "");
  EXPECT_EQ(ItemProperty(metadata, item, kQTMetaDataItemPropertyID_Key), "com.example.empty");
  EXPECT_EQ(ItemProperty(metadata, item, kQTMetaDataItemPropertyID_Locale), "") << "no locale: size 0";
  const std::string type = ItemProperty(metadata, item, kQTMetaDataItemPropertyID_DataType);
  ASSERT_EQ(type.size(), 4u);
  EXPECT_EQ(*reinterpret_cast<const UInt32*>(type.data()), kQTMetaDataTypeUTF8);
  UInt32 flags = 0;
  EXPECT_EQ(QTMetaDataGetItemPropertyInfo(metadata, item, kPropertyClass_MetaDataItem, kQTMetaDataItemPropertyID_Key,
                                          nullptr, nullptr, &flags),
            noErr);
  EXPECT_EQ(flags, kQTPropertyFlagCanGet);

  const UInt32 binary = kQTMetaDataTypeBinary;
  EXPECT_EQ(QTMetaDataSetItemProperty(metadata, item, kPropertyClass_MetaDataItem, kQTMetaDataItemPropertyID_DataType,
                                      sizeof binary, &binary),
            noErr);
  EXPECT_EQ(ItemProperty(metadata, item, kQTMetaDataItemPropertyID_DataType), std::string(4, '\0'));
  EXPECT_EQ(QTMetaDataSetItemProperty(metadata, item, kPropertyClass_MetaDataItem, kQTMetaDataItemPropertyID_DataType,
                                      2, &binary),
            kQTPropertyBadValueSizeErr);
  EXPECT_EQ(QTMetaDataSetItemProperty(metadata, item, kPropertyClass_MetaDataItem, kQTMetaDataItemPropertyID_Key, 3,
                                      "key"),
            kQTPropertyReadOnlyErr);
  EXPECT_EQ(QTMetaDataSetItemProperty(metadata, item, kPropertyClass_MetaDataItem, kQTMetaDataItemPropertyID_Value, 5,
                                      "value"),
            noErr);
  EXPECT_EQ(ItemValue(metadata, item), "value");
  char small[2];
  ByteCount size = 0;
  EXPECT_EQ(QTMetaDataGetItemProperty(metadata, item, kPropertyClass_MetaDataItem, kQTMetaDataItemPropertyID_Value,
                                      sizeof small, small, &size),
            kQTPropertyValueTooSmallErr);
  EXPECT_EQ(QTMetaDataGetItemPropertyInfo(metadata, item, FOUR_CHAR_CODE("    "), kQTMetaDataItemPropertyID_Key,
                                          nullptr, &size, nullptr),
            kQTPropertyNotSupportedErr);
  EXPECT_EQ(QTMetaDataGetItemPropertyInfo(metadata, item, kPropertyClass_MetaDataItem, FOUR_CHAR_CODE("    "),
                                          nullptr, &size, nullptr),
            kQTPropertyNotSupportedErr);
  EXPECT_EQ(QTMetaDataGetPropertyInfo(metadata, kPropertyClass_MetaDataItem, kQTMetaDataItemPropertyID_Key, nullptr,
                                      &size, nullptr),
            kQTPropertyNotSupportedErr)
      << "the metadata itself has no properties of that class";
  EXPECT_EQ(QTMetaDataRelease(metadata), noErr);
  DisposeMovie(movie);
}

TEST_F(MetadataTest, ReferencesAreCounted) {
  Movie movie = NewMovie(0);
  QTMetaDataRef metadata = nullptr;
  ASSERT_EQ(QTCopyMovieMetaData(movie, &metadata), noErr);
  QTMetaDataRef again = nullptr;
  ASSERT_EQ(QTCopyMovieMetaData(movie, &again), noErr);
  Add(metadata, kQTMetaDataStorageFormatUserData, kQTMetaDataKeyFormatUserData, kTitle, "Shared");
  EXPECT_EQ(Walk(again), (std::vector<std::string>{"udta " + kTitle + "=Shared"})) << "one movie, one metadata";
  EXPECT_EQ(QTMetaDataRetain(metadata), noErr);
  EXPECT_EQ(QTMetaDataRelease(metadata), noErr);
  DisposeMovie(movie);
  EXPECT_EQ(Walk(metadata), (std::vector<std::string>{"udta " + kTitle + "=Shared"})) << "kept past its movie";
  // A new movie that gets the gone movie's reference gets none of its metadata.
  qttest::comeRoundReferences();
  Movie next = NewMovie(0);
  Add(metadata, kQTMetaDataStorageFormatUserData, kQTMetaDataKeyFormatUserData, kArtist, "Later");
  EXPECT_EQ(CountUserDataType(GetMovieUserData(next), 0xA9415254u), 0) << "no artist text";
  DisposeMovie(next);
  EXPECT_EQ(QTMetaDataRelease(metadata), noErr);
  ItemCount count = 0;
  EXPECT_EQ(QTMetaDataGetItemCountWithKey(metadata, 0, 0, nullptr, 0, &count), kQTMetaDataInvalidMetaDataErr);
  EXPECT_EQ(QTMetaDataRelease(metadata), kQTMetaDataInvalidMetaDataErr);
  EXPECT_EQ(QTMetaDataGetItemCountWithKey(nullptr, 0, 0, nullptr, 0, &count), paramErr);
  EXPECT_EQ(QTMetaDataRelease(again), noErr);
  EXPECT_EQ(QTCopyMovieMetaData(nullptr, &again), invalidMovie);
  EXPECT_EQ(again, nullptr);
}

// The names ffmpeg gives the user data texts and iTunes' keys we use.
std::string FfmpegName(const std::string& storage, const std::string& key) {
  if (storage == "mdta") return key;
  static const std::map<std::string, std::string> kNames = {
      {"\xA9nam", "title"}, {"\xA9" "ART", "artist"}, {"\xA9" "cmt", "comment"}, {"\xA9swr", "encoder"},
      {"\xA9too", "encoder"}, {"\xA9" "des", "description"}};
  const auto found = kNames.find(key);
  return found != kNames.end() ? found->second : "?" + key;
}

// The walk as ffmpeg names each item: name -> values.
std::map<std::string, std::vector<std::string>> WalkByName(QTMetaDataRef metadata) {
  std::map<std::string, std::vector<std::string>> named;
  for (const std::string& item : Walk(metadata)) {
    const size_t space = item.find(' ');
    const size_t equals = item.find('=', space);
    named[FfmpegName(item.substr(0, space), item.substr(space + 1, equals - space - 1))].push_back(
        item.substr(equals + 1));
  }
  return named;
}

TEST_F(MetadataTest, TheWalkListsWhatFfmpegWrote) {
  const std::string video = "-f lavfi -i testsrc=size=32x24:rate=10:duration=0.2 -c:v qtrle ";
  qtfixtures::MakeByFfmpeg(
      {{"metadata_texts.mov", video + "-metadata title=Fixture -metadata artist=Someone -metadata comment=Hello"},
       {"metadata_keys.mov",
        video + "-movflags use_metadata_tags -metadata com.example.reel=7 -metadata title=Keyed"}});
  for (const std::string name : {"metadata_texts.mov", "metadata_keys.mov"}) {
    SCOPED_TRACE(name);
    const std::string path = qtfixtures::Scratch(name);
    Movie movie = OpenMovie(path);
    ASSERT_NE(movie, nullptr);
    QTMetaDataRef metadata = nullptr;
    ASSERT_EQ(QTCopyMovieMetaData(movie, &metadata), noErr);
    const auto named = WalkByName(metadata);
    const qtfixtures::Json probe = qtfixtures::ProbeJson(path);
    size_t compared = 0;
    for (const char* tag : {"title", "artist", "comment", "encoder", "com.example.reel"}) {
      const std::string value = probe["format"]["tags"][tag].text();
      if (value.empty()) continue;
      ++compared;
      const auto found = named.find(tag);
      ASSERT_NE(found, named.end()) << tag;
      EXPECT_NE(std::find(found->second.begin(), found->second.end(), value), found->second.end()) << tag;
    }
    EXPECT_GE(compared, 3u);
    EXPECT_EQ(QTMetaDataRelease(metadata), noErr);
    DisposeMovie(movie);
  }
}

TEST_F(MetadataTest, ItemsWeAddAreInFfprobesTagsAfterFlattening) {
  Movie movie = qttest::makeMovie(ThreeTrackSpec());
  QTMetaDataRef metadata = nullptr;
  ASSERT_EQ(QTCopyMovieMetaData(movie, &metadata), noErr);
  Add(metadata, kQTMetaDataStorageFormatQuickTime, kQTMetaDataKeyFormatQuickTime, "com.example.reel", "7");
  Add(metadata, kQTMetaDataStorageFormatUserData, kQTMetaDataKeyFormatUserData, kTitle, "Stamped");
  Add(metadata, kQTMetaDataStorageFormatiTunes, kQTMetaDataKeyFormatiTunesShortForm, kArtist, "Someone");
  const std::vector<std::string> walked = Walk(metadata);
  EXPECT_EQ(QTMetaDataRelease(metadata), noErr);
  Track video = GetMovieIndTrack(movie, 1);
  QTMetaDataRef trackMetadata = nullptr;
  ASSERT_EQ(QTCopyTrackMetaData(video, &trackMetadata), noErr);
  Add(trackMetadata, kQTMetaDataStorageFormatQuickTime, kQTMetaDataKeyFormatQuickTime, "com.example.camera", "B");
  EXPECT_EQ(QTMetaDataRelease(trackMetadata), noErr);
  EXPECT_TRUE(HasMovieChanged(movie));

  const std::string path = qtfixtures::Scratch("metadata added.mov");
  ASSERT_EQ(moviesaving::Flatten(movie, path), noErr);
  DisposeMovie(movie);
  const qtfixtures::Json probe = qtfixtures::ProbeJson(path);
  EXPECT_EQ(probe["format"]["tags"]["com.example.reel"].text(), "7");
  EXPECT_EQ(probe["format"]["tags"]["title"].text(), "Stamped");
  EXPECT_EQ(probe["format"]["tags"]["artist"].text(), "Someone");

  Movie read = OpenMovie(path);
  ASSERT_NE(read, nullptr);
  ASSERT_EQ(QTCopyMovieMetaData(read, &metadata), noErr);
  EXPECT_EQ(Walk(metadata), walked) << "read back in the same order";
  EXPECT_EQ(QTMetaDataRelease(metadata), noErr);
  ASSERT_EQ(QTCopyTrackMetaData(GetMovieIndTrack(read, 1), &trackMetadata), noErr);
  EXPECT_EQ(Walk(trackMetadata), (std::vector<std::string>{"mdta com.example.camera=B"}));
  EXPECT_EQ(QTMetaDataRelease(trackMetadata), noErr);
  DisposeMovie(read);
}

}  // namespace
