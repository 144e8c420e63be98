// What the metadata suites share: items added, read and walked.
#pragma once

#include <qt/QuickTime.h>

#include <string>
#include <vector>

namespace metadataitems {

const UInt8* Bytes(const std::string& text);
// An item's value and a property of class 'mdit', "(failed)" when it has none.
std::string ItemValue(QTMetaDataRef metadata, QTMetaDataItem item);
std::string ItemProperty(QTMetaDataRef metadata, QTMetaDataItem item, QTPropertyID id);
// "storage key=value" of each item in the walk's order.
std::vector<std::string> Walk(QTMetaDataRef metadata);
// A UTF-8 item, expected to be added.
QTMetaDataItem Add(QTMetaDataRef metadata, OSType storage, OSType keyFormat, const std::string& key,
                   const std::string& value);

extern const std::string kTitle;   // the user data text '©nam'
extern const std::string kArtist;  // '©ART'

}  // namespace metadataitems
