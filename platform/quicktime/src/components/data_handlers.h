// The data handlers, and what a data reference of each kind leads to: 'ptr ' (bytes in
// the program's memory, with optional 'fnam' and 'mime' extensions), 'url ' (file URLs
// and plain paths; no network: any other scheme cannot be resolved), 'alis' (aliases).
#pragma once

#include <qt/types.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "components/byte_source.h"
#include "components/components.h"

namespace qtimpl {

constexpr OSType kDataHandlerType = FOUR_CHAR_CODE("dhlr");

class DataHandlerObject : public ComponentObject {
 public:
  explicit DataHandlerObject(OSType subtype) : ComponentObject(kDataHandlerType), subtype(subtype) {}
  OSType subtype;
  std::string reference;  // as given, without extensions
  std::vector<std::pair<OSType, std::string>> extensions;
};

std::unique_ptr<ComponentObject> OpenDataHandler(const ComponentEntry& entry);

// Where a data reference leads, and what it says of the data.
struct OpenedReference {
  std::shared_ptr<ByteSource> source;
  std::string fileName;  // from the 'fnam' extension or the path
  std::string mimeType;  // from the 'mime' extension
};
OpenedReference OpenDataReference(OSType type, const std::string& bytes);

}  // namespace qtimpl
