// Metadata through QTMetaDataKZV and QTMetaDataItemKZV: items counted, walked, added and
// removed, their values and the properties of class 'mdit' read and written as strings
// and memoryblocks, and the movie's metadata. Bytes taken from a memoryblock must lie
// within it: a method given others calls nothing and leaves Lasterror -1.
#include <windows.h>

#include <qt/helpers.h>
#include <rb/four_char_codes.h>

#include <cstring>
#include <string>

#include "metadata_classes.h"
#include "qt_movie_functions.h"
#include "track_fields.h"
#include "track_functions.h"

namespace {

constexpr OSType kItemClass = kPropertyClass_MetaDataItem;
constexpr uint32_t kUnknownEncoding = 0xFFFF;

MetaDataFields& MetaData(REALobject object) { return *ClassData<MetaDataFields>(object, gMetaDataClass); }
MetaDataItemFields& ItemData(REALobject object) { return *ClassData<MetaDataItemFields>(object, gMetaDataItemClass); }

// A host string's bytes as QuickTime takes them: none for nil.
struct Bytes {
  const UInt8* data;
  ByteCount size;
};
Bytes BytesOf(REALstring text) {
  if (text == nullptr) return {nullptr, 0};
  return {reinterpret_cast<const UInt8*>(StringChars(text)), StringLength(text)};
}

// A format of a string, 0 for nil (no restriction).
OSType FormatOrNone(REALstring text) { return text != nullptr ? OSTypeFromString(text) : 0; }

// The bytes at `offset` of a memoryblock (none for nil); false when `size` bytes from there
// would pass either end of it.
bool MemoryAt(REALmemoryBlock data, int32_t offset, int32_t size, const UInt8** bytes) {
  *bytes = nullptr;
  if (data == nullptr) return true;
  const int32_t length = memoryBlockGetSize(data);
  if (offset < 0 || size < 0 || offset > length || size > length - offset) return false;
  *bytes = static_cast<const UInt8*>(memoryBlockGetPtr(data)) + offset;
  return true;
}

// Bytes QuickTime writes into a zero-filled buffer of the size it said; `read` answers the
// result and the size written.
class Buffer {
 public:
  explicit Buffer(ByteCount size) : size_(size), data_(static_cast<UInt8*>(GlobalAlloc(GPTR, size))) {}
  ~Buffer() {
    if (data_ != nullptr) GlobalFree(data_);
  }
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;
  UInt8* data() const { return data_; }
  ByteCount size() const { return size_; }

 private:
  ByteCount size_;
  UInt8* data_;
};

struct ReadBytes {
  OSStatus result;
  std::string bytes;
};

ReadBytes ReadProperty(QTMetaDataRef metadata, const QTMetaDataItem* item, QTPropertyID id) {
  ByteCount size = 0;
  if (item != nullptr) {
    QTMetaDataGetItemPropertyInfo(metadata, *item, kItemClass, id, nullptr, &size, nullptr);
  } else {
    QTMetaDataGetPropertyInfo(metadata, kItemClass, id, nullptr, &size, nullptr);
  }
  Buffer buffer(size);
  if (buffer.data() == nullptr) return {memFullErr, {}};
  ByteCount written = 0;
  const OSStatus result =
      item != nullptr ? QTMetaDataGetItemProperty(metadata, *item, kItemClass, id, size, buffer.data(), &written)
                      : QTMetaDataGetProperty(metadata, kItemClass, id, size, buffer.data(), &written);
  if (written > size) written = size;
  return {result, std::string(reinterpret_cast<char*>(buffer.data()), written)};
}

ReadBytes ReadValue(QTMetaDataRef metadata, QTMetaDataItem item) {
  ByteCount size = 0;
  QTMetaDataGetItemValue(metadata, item, nullptr, 0, &size);
  Buffer buffer(size);
  if (buffer.data() == nullptr) return {memFullErr, {}};
  ByteCount written = 0;
  const OSStatus result = QTMetaDataGetItemValue(metadata, item, buffer.data(), size, &written);
  if (written > size) written = size;
  return {result, std::string(reinterpret_cast<char*>(buffer.data()), written)};
}

REALstring AsString(const ReadBytes& read) {
  if (read.result != noErr) return nullptr;
  return StringFromBytes(read.bytes.data(), static_cast<int32_t>(read.bytes.size()), kUnknownEncoding);
}

REALmemoryBlock AsMemory(const ReadBytes& read) {
  if (read.result != noErr) return nullptr;
  return MemoryBlockFromBytes(read.bytes.data(), static_cast<int32_t>(read.bytes.size()));
}

// A new item object of the metadata object's reference; nil for none.
REALobject NewItemObject(REALobject owner, QTMetaDataRef metadata, QTMetaDataItem item) {
  if (owner == nullptr || metadata == nullptr) return nullptr;
  REALobject object = PluginNewInstance("QTMetaDataItemKZV");
  if (object == nullptr) return nullptr;
  MetaDataItemFields& fields = ItemData(object);
  fields.item = item;
  fields.owner = owner;
  REALLockObject(owner);
  // Without a count of its own the item keeps no reference.
  if (QTMetaDataRetain(metadata) == noErr) fields.metadata = metadata;
  return object;
}

// An item's fields with Lasterror -1, or null without a metadata reference.
MetaDataItemFields* LiveItem(REALobject object) {
  MetaDataItemFields& fields = ItemData(object);
  fields.lastError = -1;
  return fields.metadata != nullptr ? &fields : nullptr;
}

}  // namespace

// QTMetaDataKZV.

void MetaDataClose(REALobject object) {
  MetaDataFields& fields = MetaData(object);
  if (fields.handle == nullptr) return;
  QTMetaDataRelease(fields.handle);
  fields.handle = nullptr;
}

void MetaDataSetPropertyString(REALobject object, REALstring what, REALstring data) {
  MetaDataFields& fields = MetaData(object);
  fields.lastError = -1;
  if (fields.handle == nullptr) return;
  const Bytes bytes = BytesOf(data);
  fields.lastError = QTMetaDataSetProperty(fields.handle, kItemClass, OSTypeFromString(what), bytes.size, bytes.data);
}

void MetaDataSetPropertyMemory(REALobject object, REALstring what, REALmemoryBlock data, int32_t offset,
                               int32_t size) {
  MetaDataFields& fields = MetaData(object);
  fields.lastError = -1;
  const UInt8* bytes = nullptr;
  if (fields.handle == nullptr || !MemoryAt(data, offset, size, &bytes)) return;
  fields.lastError =
      QTMetaDataSetProperty(fields.handle, kItemClass, OSTypeFromString(what), static_cast<ByteCount>(size), bytes);
}

namespace {

template <auto As>
auto PropertyAs(REALobject object, REALstring what) -> decltype(As(ReadBytes{})) {
  MetaDataFields& fields = MetaData(object);
  fields.lastError = -1;
  if (fields.handle == nullptr) return nullptr;
  const ReadBytes read = ReadProperty(fields.handle, nullptr, OSTypeFromString(what));
  fields.lastError = read.result;
  return As(read);
}

template <auto As>
auto ItemPropertyAs(REALobject object, REALstring what) -> decltype(As(ReadBytes{})) {
  MetaDataItemFields* fields = LiveItem(object);
  if (fields == nullptr) return nullptr;
  const QTMetaDataItem item = fields->item;
  const ReadBytes read = ReadProperty(fields->metadata, &item, OSTypeFromString(what));
  fields->lastError = read.result;
  return As(read);
}

template <auto As>
auto ItemValueAs(REALobject object) -> decltype(As(ReadBytes{})) {
  MetaDataItemFields* fields = LiveItem(object);
  if (fields == nullptr) return nullptr;
  const ReadBytes read = ReadValue(fields->metadata, fields->item);
  fields->lastError = read.result;
  return As(read);
}

}  // namespace

REALstring MetaDataGetPropertyString(REALobject object, REALstring what) { return PropertyAs<AsString>(object, what); }
REALmemoryBlock MetaDataGetPropertyMemory(REALobject object, REALstring what) {
  return PropertyAs<AsMemory>(object, what);
}
REALstring MetaDataItemGetPropertyString(REALobject object, REALstring what) {
  return ItemPropertyAs<AsString>(object, what);
}
REALmemoryBlock MetaDataItemGetPropertyMemory(REALobject object, REALstring what) {
  return ItemPropertyAs<AsMemory>(object, what);
}
REALstring MetaDataItemGetString(REALobject object) { return ItemValueAs<AsString>(object); }
REALmemoryBlock MetaDataItemGetMemory(REALobject object) { return ItemValueAs<AsMemory>(object); }

// With no reference, QuickTime is asked all the same and says what it makes of none.
int32_t MetaDataCountItems(REALobject object) {
  MetaDataFields& fields = MetaData(object);
  fields.lastError = -1;
  ItemCount count = 0;
  fields.lastError = QTMetaDataGetItemCountWithKey(fields.handle, 0, 0, nullptr, 0, &count);
  return fields.lastError == noErr ? static_cast<int32_t>(count) : 0;
}

REALobject MetaDataNextItem(REALobject object) {
  MetaDataFields& fields = MetaData(object);
  fields.lastError = -1;
  if (fields.handle == nullptr) return nullptr;
  QTMetaDataItem next = fields.current;
  fields.lastError = QTMetaDataGetNextItem(fields.handle, 0, fields.current, 0, nullptr, 0, &next);
  if (fields.lastError != noErr) return nullptr;
  fields.current = next;
  return NewItemObject(object, fields.handle, next);
}

REALobject MetaDataFirstItem(REALobject object) {
  MetaData(object).current = 0;
  return MetaDataNextItem(object);
}


void MetaDataRemoveItem(REALobject object, REALobject item) {
  MetaDataFields& fields = MetaData(object);
  fields.lastError = -1;
  if (item == nullptr) return;
  const QTMetaDataItem removed = ItemData(item).item;
  const OSStatus result = QTMetaDataRemoveItem(fields.handle, removed);
  if (removed == fields.current) fields.current = 0;
  fields.lastError = result;
}

void MetaDataRemoveItemsWithKey(REALobject object, REALstring storage, REALstring keyFormat, REALstring key) {
  MetaDataFields& fields = MetaData(object);
  fields.lastError = -1;
  if (fields.handle == nullptr) return;
  const Bytes bytes = BytesOf(key);
  fields.lastError = QTMetaDataRemoveItemsWithKey(fields.handle, OSTypeFromString(storage), OSTypeFromString(keyFormat),
                                                  bytes.data, bytes.size);
}

int32_t MetaDataCountItemsWithKey(REALobject object, REALstring storage, REALstring keyFormat, REALstring key) {
  MetaDataFields& fields = MetaData(object);
  fields.lastError = -1;
  if (fields.handle == nullptr) return 0;
  const Bytes bytes = BytesOf(key);
  ItemCount count = 0;
  fields.lastError = QTMetaDataGetItemCountWithKey(fields.handle, FormatOrNone(storage), FormatOrNone(keyFormat),
                                                   bytes.data, bytes.size, &count);
  return static_cast<int32_t>(count);
}

REALobject MetaDataAddItem(REALobject object, REALstring storage, REALstring keyFormat, REALstring key,
                           REALstring value, int32_t dataType) {
  MetaDataFields& fields = MetaData(object);
  fields.lastError = -1;
  if (fields.handle == nullptr) return nullptr;
  const Bytes keyBytes = BytesOf(key);
  const Bytes valueBytes = BytesOf(value);
  QTMetaDataItem item = 0;
  fields.lastError = QTMetaDataAddItem(fields.handle, OSTypeFromString(storage), OSTypeFromString(keyFormat),
                                       keyBytes.data, keyBytes.size, valueBytes.data, valueBytes.size,
                                       static_cast<UInt32>(dataType), &item);
  return fields.lastError == noErr ? NewItemObject(object, fields.handle, item) : nullptr;
}

// QTMetaDataItemKZV: each method does nothing more than set Lasterror to -1 without a
// metadata reference.

void MetaDataItemClose(REALobject object) {
  MetaDataItemFields& fields = ItemData(object);
  if (fields.metadata != nullptr) {
    QTMetaDataRelease(fields.metadata);
    fields.metadata = nullptr;
  }
  if (fields.owner != nullptr) {
    REALUnlockObject(fields.owner);
    fields.owner = nullptr;
  }
}


void MetaDataItemSetString(REALobject object, REALstring data, int32_t dataType) {
  if (MetaDataItemFields* fields = LiveItem(object)) {
    const Bytes bytes = BytesOf(data);
    fields->lastError = QTMetaDataSetItem(fields->metadata, fields->item, const_cast<UInt8*>(bytes.data), bytes.size,
                                          static_cast<UInt32>(dataType));
  }
}

void MetaDataItemSetMemory(REALobject object, REALmemoryBlock data, int32_t offset, int32_t size, int32_t dataType) {
  const UInt8* bytes = nullptr;
  MetaDataItemFields* fields = LiveItem(object);
  if (fields == nullptr || !MemoryAt(data, offset, size, &bytes)) return;
  fields->lastError = QTMetaDataSetItem(fields->metadata, fields->item, const_cast<UInt8*>(bytes),
                                        static_cast<ByteCount>(size), static_cast<UInt32>(dataType));
}

void MetaDataItemSetPropertyString(REALobject object, REALstring what, REALstring data) {
  if (MetaDataItemFields* fields = LiveItem(object)) {
    const Bytes bytes = BytesOf(data);
    fields->lastError = QTMetaDataSetItemProperty(fields->metadata, fields->item, kItemClass, OSTypeFromString(what),
                                                  bytes.size, bytes.data);
  }
}

void MetaDataItemSetPropertyMemory(REALobject object, REALstring what, REALmemoryBlock data, int32_t offset,
                                   int32_t size) {
  const UInt8* bytes = nullptr;
  MetaDataItemFields* fields = LiveItem(object);
  if (fields == nullptr || !MemoryAt(data, offset, size, &bytes)) return;
  fields->lastError = QTMetaDataSetItemProperty(fields->metadata, fields->item, kItemClass, OSTypeFromString(what),
                                                static_cast<ByteCount>(size), bytes);
}

namespace {

// The object takes over the count that came with the reference; without an object the
// count is released.
REALobject NewMetaDataObject(QTMetaDataRef reference) {
  if (reference == nullptr) return nullptr;
  REALobject object = PluginNewInstance("QTMetaDataKZV");
  if (object == nullptr) {
    QTMetaDataRelease(reference);
    return nullptr;
  }
  MetaData(object).handle = reference;
  return object;
}

}  // namespace

REALobject MovieMetaData(REALmovie object) {
  const Movie movie = QuickTimeMovieOf(object);
  if (movie == nullptr) return nullptr;
  QTMetaDataRef metadata = nullptr;
  if (QTCopyMovieMetaData(movie, &metadata) != noErr) return nullptr;
  return NewMetaDataObject(metadata);
}

// With TrackHandle as it is: QuickTime says what it makes of none.
REALobject TrackMetaData(REALobject track) {
  TrackFields* fields = TrackData(track);
  fields->lastError = -1;
  QTMetaDataRef metadata = nullptr;
  fields->lastError = QTCopyTrackMetaData(reinterpret_cast<Track>(fields->trackHandle), &metadata);
  return fields->lastError == noErr ? NewMetaDataObject(metadata) : nullptr;
}
