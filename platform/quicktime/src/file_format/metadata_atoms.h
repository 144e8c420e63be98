// Metadata as a movie file holds it, in three storage formats: QuickTime's ('meta' with a
// 'mdta' handler, 'keys' and 'ilst', beside the movie's or track's user data), iTunes'
// (a 'meta' user data item with a 'mdir' handler and 'ilst' items named by four-character
// codes) and the classic user data texts ('©nam' and the other '©' items).
#pragma once

#include <qt/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "toolbox/model.h"

namespace qtimpl {

struct MetadataItem {
  uint64_t id = 0;
  OSType storage = 0;    // kQTMetaDataStorageFormat...
  OSType keyFormat = 0;  // kQTMetaDataKeyFormat...
  std::string key;
  uint32_t dataType = kQTMetaDataTypeUTF8;
  std::string locale;  // the four bytes of a data atom's locale; none for 0
  std::string value;
};

// The items of a 'meta' atom (header included) and of a user data list (its texts and its
// 'meta' items, QuickTime's first, iTunes' last), in the order they come; what does not
// read as metadata is left out.
std::vector<MetadataItem> ReadQuickTimeMetadata(const std::string& metaAtom);
std::vector<MetadataItem> ReadUserDataMetadata(const UserDataList& list);

// The 'meta' atom of the QuickTime items (none without any); the user data list with its
// texts and an iTunes 'meta' item made from the items in place of every text and 'meta'
// item it held (QuickTime's items go into the 'meta' atom).
std::string QuickTimeMetadataAtom(const std::vector<MetadataItem>& items);
void PutUserDataMetadata(UserDataList& list, const std::vector<MetadataItem>& items);

}  // namespace qtimpl
