// Metadata of movies and tracks: items of QuickTime's, the user data texts' and iTunes'
// storage formats walked, counted, added, changed and removed through reference-counted
// references, with their properties.
#include <string>
#include <vector>

#include "metadata_items.h"
#include "quicktime_test.h"

namespace {

using namespace metadataitems;
using MetadataTest = QuickTimeTest;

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

}  // namespace
