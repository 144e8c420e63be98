#include "metadata_items.h"

#include <gtest/gtest.h>

#include "quicktime_test.h"

namespace metadataitems {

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

extern const std::string kTitle = "\xA9nam";
extern const std::string kArtist = "\xA9" "ART";

}  // namespace metadataitems
