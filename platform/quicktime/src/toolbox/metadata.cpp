// Metadata of movies and tracks: the items of every storage format a movie or track holds,
// kept once a program asks for them and written back into the movie or track at each
// change, reached through reference-counted references. Items are walked in the order the
// file held them (QuickTime's, then the user data texts, then iTunes'), added ones after.
// The item properties are those of class 'mdit'; a metadata reference has none of its own.
#include <algorithm>
#include <cstring>
#include <map>

#include "seam_parts.h"

#include "file_format/metadata_atoms.h"
#include "library.h"
#include "objects.h"
#include "toolbox/model.h"

namespace qtimpl {

struct MetadataStore {
  std::vector<MetadataItem> items;
  uint64_t nextID = 1;
  Movie movie = nullptr;  // whose metadata it is: the movie's, or its track's
  Track track = nullptr;
};

namespace {

struct References {
  struct Entry {
    std::shared_ptr<MetadataStore> store;
    long count;
  };
  std::map<QTMetaDataRef, Entry> live;
};

References& references() { return processWide<References>(); }

std::shared_ptr<MetadataStore> NewStore(std::vector<MetadataItem> items, Movie movie, Track track) {
  auto store = std::make_shared<MetadataStore>();
  store->items = std::move(items);
  for (MetadataItem& item : store->items) item.id = store->nextID++;
  store->movie = movie;
  store->track = track;
  return store;
}

std::vector<MetadataItem> ItemsOf(const std::string& metaAtom, const UserDataList& userData) {
  std::vector<MetadataItem> items = ReadQuickTimeMetadata(metaAtom);
  std::vector<MetadataItem> more = ReadUserDataMetadata(userData);
  items.insert(items.end(), more.begin(), more.end());
  return items;
}

OSStatus GiveReference(const std::shared_ptr<MetadataStore>& store, QTMetaDataRef* out) {
  const auto reference = reinterpret_cast<QTMetaDataRef>(NewReference());
  references().live[reference] = {store, 1};
  *out = reference;
  return noErr;
}

MetadataStore& StoreOf(QTMetaDataRef reference) {
  Check(reference != nullptr, paramErr);
  const auto found = references().live.find(reference);
  if (found == references().live.end()) Fail(kQTMetaDataInvalidMetaDataErr);
  return *found->second.store;
}

// The changed items go into the movie or track, while it is there; once it is gone they
// live on only in the references.
void WriteBack(MetadataStore& store) {
  if (store.track == nullptr && store.movie == nullptr) return;
  TrackRecord* track = store.track != nullptr ? &TrackOf(store.track) : nullptr;
  MovieRecord* movie = store.track == nullptr ? &MovieOf(store.movie) : nullptr;
  std::string& atom = track != nullptr ? track->metadata : movie->metadata;
  UserDataList& userData = track != nullptr ? track->userData : movie->userData;
  std::string written = QuickTimeMetadataAtom(store.items);
  UserDataList list = userData;
  PutUserDataMetadata(list, store.items);
  atom.swap(written);
  userData.items.swap(list.items);
  (track != nullptr ? track->movie : movie)->changed = true;
}

MetadataItem& ItemOf(MetadataStore& store, QTMetaDataItem id) {
  for (MetadataItem& item : store.items) {
    if (item.id == id) return item;
  }
  Fail(kQTMetaDataInvalidItemErr);
}

bool KnownStorage(OSType storage) {
  return storage == kQTMetaDataStorageFormatQuickTime || storage == kQTMetaDataStorageFormatUserData ||
         storage == kQTMetaDataStorageFormatiTunes;
}

bool KnownKeyFormat(OSType format) {
  return format == kQTMetaDataKeyFormatQuickTime || format == kQTMetaDataKeyFormatUserData ||
         format == kQTMetaDataKeyFormatiTunesShortForm || format == kQTMetaDataKeyFormatiTunesLongForm;
}

// Items of a storage format (0: any), key format (0: any) and key (none: any).
struct Filter {
  OSType storage;
  OSType keyFormat;
  std::string key;
  bool anyKey;

  bool matches(const MetadataItem& item) const {
    return (storage == 0 || item.storage == storage) && (keyFormat == 0 || item.keyFormat == keyFormat) &&
           (anyKey || item.key == key);
  }
};

Filter FilterOf(OSType storage, OSType keyFormat, const UInt8* key, ByteCount keySize) {
  Check(storage == 0 || KnownStorage(storage), kQTMetaDataInvalidStorageFormatErr);
  Check(keyFormat == 0 || KnownKeyFormat(keyFormat), kQTMetaDataInvalidKeyFormatErr);
  Check(key != nullptr || keySize == 0, paramErr);
  const bool anyKey = key == nullptr || keySize == 0;
  return {storage, keyFormat, anyKey ? std::string() : std::string(reinterpret_cast<const char*>(key), keySize),
          anyKey};
}

// The bytes of an item's property of class 'mdit', and whether a program may set it.
struct Property {
  QTPropertyValueType type;
  std::string bytes;
  bool settable;
};

template <typename T>
std::string Native(T value) {
  return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

Property PropertyOf(const MetadataItem& item, QTPropertyClass propertyClass, QTPropertyID id) {
  Check(propertyClass == kPropertyClass_MetaDataItem, kQTPropertyNotSupportedErr);
  switch (id) {
    case kQTMetaDataItemPropertyID_StorageFormat:
      return {FOUR_CHAR_CODE("code"), Native(item.storage), false};
    case kQTMetaDataItemPropertyID_KeyFormat:
      return {FOUR_CHAR_CODE("code"), Native(item.keyFormat), false};
    case kQTMetaDataItemPropertyID_Key:
      return {FOUR_CHAR_CODE("raw "), item.key, false};
    case kQTMetaDataItemPropertyID_DataType:
      return {FOUR_CHAR_CODE("uint"), Native(item.dataType), true};
    case kQTMetaDataItemPropertyID_Locale:
      return {FOUR_CHAR_CODE("raw "), item.locale, true};
    case kQTMetaDataItemPropertyID_Value:
      return {FOUR_CHAR_CODE("raw "), item.value, true};
    default:
      Fail(kQTPropertyNotSupportedErr);
  }
}

// A value asked for into a buffer: its size first when there is no buffer.
OSStatus GiveBytes(const std::string& bytes, ByteCount bufferSize, void* buffer, ByteCount* sizeOut) {
  if (sizeOut != nullptr) *sizeOut = bytes.size();
  if (buffer == nullptr) return noErr;
  Check(bufferSize >= bytes.size(), kQTPropertyValueTooSmallErr);
  std::memcpy(buffer, bytes.data(), bytes.size());
  return noErr;
}

}  // namespace

void DetachMetadata(MetadataStore* metadata) {
  if (metadata == nullptr) return;
  metadata->movie = nullptr;
  metadata->track = nullptr;
}

OSStatus QTCopyMovieMetaData(Movie movie, QTMetaDataRef* metadata) {
  Check(metadata != nullptr, paramErr);
  *metadata = nullptr;
  MovieRecord& record = MovieOf(movie);
  if (!record.metadataStore) record.metadataStore = NewStore(ItemsOf(record.metadata, record.userData), movie, nullptr);
  return GiveReference(record.metadataStore, metadata);
}

OSStatus QTCopyTrackMetaData(Track track, QTMetaDataRef* metadata) {
  Check(metadata != nullptr, paramErr);
  *metadata = nullptr;
  TrackRecord& record = TrackOf(track);
  if (!record.metadataStore) record.metadataStore = NewStore(ItemsOf(record.metadata, record.userData), nullptr, track);
  return GiveReference(record.metadataStore, metadata);
}

OSStatus QTMetaDataRetain(QTMetaDataRef metadata) {
  StoreOf(metadata);
  ++references().live[metadata].count;
  return noErr;
}

OSStatus QTMetaDataRelease(QTMetaDataRef metadata) {
  StoreOf(metadata);
  auto& live = references().live;
  if (--live[metadata].count == 0) live.erase(metadata);
  return noErr;
}

OSStatus QTMetaDataGetPropertyInfo(QTMetaDataRef metadata, QTPropertyClass, QTPropertyID, QTPropertyValueType*,
                                   ByteCount*, UInt32*) {
  StoreOf(metadata);
  return kQTPropertyNotSupportedErr;
}

OSStatus QTMetaDataGetProperty(QTMetaDataRef metadata, QTPropertyClass, QTPropertyID, ByteCount, QTPropertyValuePtr,
                               ByteCount*) {
  StoreOf(metadata);
  return kQTPropertyNotSupportedErr;
}

OSStatus QTMetaDataSetProperty(QTMetaDataRef metadata, QTPropertyClass, QTPropertyID, ByteCount,
                               ConstQTPropertyValuePtr) {
  StoreOf(metadata);
  return kQTPropertyNotSupportedErr;
}

OSStatus QTMetaDataGetItemValue(QTMetaDataRef metadata, QTMetaDataItem item, UInt8* value, ByteCount valueSize,
                                ByteCount* actualSize) {
  return GiveBytes(ItemOf(StoreOf(metadata), item).value, valueSize, value, actualSize);
}

// The first matching item after `current` (0: from the start); 0 after the last.
OSStatus QTMetaDataGetNextItem(QTMetaDataRef metadata, QTMetaDataStorageFormat storage, QTMetaDataItem current,
                               QTMetaDataKeyFormat keyFormat, const UInt8* key, ByteCount keySize,
                               QTMetaDataItem* next) {
  MetadataStore& store = StoreOf(metadata);
  Check(next != nullptr, paramErr);
  const Filter filter = FilterOf(storage, keyFormat, key, keySize);
  auto from = store.items.begin();
  if (current != 0) from = std::next(store.items.begin(), &ItemOf(store, current) - store.items.data() + 1);
  const auto matches = [&](const MetadataItem& item) { return filter.matches(item); };
  const auto found = std::find_if(from, store.items.end(), matches);
  *next = found != store.items.end() ? found->id : 0;
  return noErr;
}

OSStatus QTMetaDataGetItemPropertyInfo(QTMetaDataRef metadata, QTMetaDataItem item, QTPropertyClass propertyClass,
                                       QTPropertyID id, QTPropertyValueType* type, ByteCount* size, UInt32* flags) {
  const Property property = PropertyOf(ItemOf(StoreOf(metadata), item), propertyClass, id);
  if (type != nullptr) *type = property.type;
  if (size != nullptr) *size = property.bytes.size();
  if (flags != nullptr) *flags = kQTPropertyFlagCanGet | (property.settable ? UInt32{kQTPropertyFlagCanSet} : 0u);
  return noErr;
}

OSStatus QTMetaDataGetItemProperty(QTMetaDataRef metadata, QTMetaDataItem item, QTPropertyClass propertyClass,
                                   QTPropertyID id, ByteCount bufferSize, QTPropertyValuePtr buffer,
                                   ByteCount* sizeOut) {
  const Property property = PropertyOf(ItemOf(StoreOf(metadata), item), propertyClass, id);
  Check(buffer != nullptr || bufferSize == 0, paramErr);
  return GiveBytes(property.bytes, bufferSize, buffer != nullptr ? buffer : nullptr, sizeOut);
}

// The data type takes four bytes; a locale four, or none.
OSStatus QTMetaDataSetItemProperty(QTMetaDataRef metadata, QTMetaDataItem id, QTPropertyClass propertyClass,
                                   QTPropertyID property, ByteCount size, ConstQTPropertyValuePtr value) {
  MetadataStore& store = StoreOf(metadata);
  MetadataItem& item = ItemOf(store, id);
  Check(PropertyOf(item, propertyClass, property).settable, static_cast<long>(kQTPropertyReadOnlyErr));
  Check(value != nullptr || size == 0, paramErr);
  const std::string bytes(static_cast<const char*>(value), value != nullptr ? size : 0);
  if (property == kQTMetaDataItemPropertyID_DataType) {
    Check(bytes.size() == sizeof item.dataType, kQTPropertyBadValueSizeErr);
    std::memcpy(&item.dataType, bytes.data(), sizeof item.dataType);
  } else if (property == kQTMetaDataItemPropertyID_Locale) {
    Check(bytes.empty() || bytes.size() == 4, kQTPropertyBadValueSizeErr);
    item.locale = bytes;
  } else {
    item.value = bytes;
  }
  WriteBack(store);
  return noErr;
}

OSStatus QTMetaDataGetItemCountWithKey(QTMetaDataRef metadata, QTMetaDataStorageFormat storage,
                                       QTMetaDataKeyFormat keyFormat, const UInt8* key, ByteCount keySize,
                                       ItemCount* count) {
  const MetadataStore& store = StoreOf(metadata);
  Check(count != nullptr, paramErr);
  const Filter filter = FilterOf(storage, keyFormat, key, keySize);
  const auto matches = [&](const MetadataItem& item) { return filter.matches(item); };
  *count = static_cast<ItemCount>(std::count_if(store.items.begin(), store.items.end(), matches));
  return noErr;
}

// A key in QuickTime's format is any text; the user data texts and iTunes' short keys are
// four-character codes.
OSStatus QTMetaDataAddItem(QTMetaDataRef metadata, QTMetaDataStorageFormat storage, QTMetaDataKeyFormat keyFormat,
                           const UInt8* key, ByteCount keySize, const UInt8* value, ByteCount valueSize,
                           UInt32 dataType, QTMetaDataItem* added) {
  MetadataStore& store = StoreOf(metadata);
  Check(KnownStorage(storage), kQTMetaDataInvalidStorageFormatErr);
  const OSType expected = storage == kQTMetaDataStorageFormatQuickTime ? kQTMetaDataKeyFormatQuickTime
                          : storage == kQTMetaDataStorageFormatUserData ? kQTMetaDataKeyFormatUserData
                                                                        : kQTMetaDataKeyFormatiTunesShortForm;
  Check(keyFormat == expected, kQTMetaDataInvalidKeyFormatErr);
  Check(key != nullptr && keySize > 0 && (keyFormat == kQTMetaDataKeyFormatQuickTime || keySize == 4), paramErr);
  Check(value != nullptr || valueSize == 0, paramErr);
  MetadataItem item;
  item.storage = storage;
  item.keyFormat = keyFormat;
  item.key.assign(reinterpret_cast<const char*>(key), keySize);
  item.value.assign(reinterpret_cast<const char*>(value), value != nullptr ? valueSize : 0);
  item.dataType = dataType;
  item.id = store.nextID++;
  store.items.push_back(item);
  try {
    WriteBack(store);
  } catch (...) {
    store.items.pop_back();
    throw;
  }
  if (added != nullptr) *added = item.id;
  return noErr;
}

OSStatus QTMetaDataSetItem(QTMetaDataRef metadata, QTMetaDataItem id, UInt8* value, ByteCount size, UInt32 dataType) {
  MetadataStore& store = StoreOf(metadata);
  MetadataItem& item = ItemOf(store, id);
  Check(value != nullptr || size == 0, paramErr);
  item.value.assign(reinterpret_cast<const char*>(value), value != nullptr ? size : 0);
  item.dataType = dataType;
  WriteBack(store);
  return noErr;
}

OSStatus QTMetaDataRemoveItem(QTMetaDataRef metadata, QTMetaDataItem id) {
  MetadataStore& store = StoreOf(metadata);
  const MetadataItem& item = ItemOf(store, id);
  store.items.erase(store.items.begin() + (&item - store.items.data()));
  WriteBack(store);
  return noErr;
}

OSStatus QTMetaDataRemoveItemsWithKey(QTMetaDataRef metadata, QTMetaDataStorageFormat storage,
                                      QTMetaDataKeyFormat keyFormat, const UInt8* key, ByteCount keySize) {
  MetadataStore& store = StoreOf(metadata);
  const Filter filter = FilterOf(storage, keyFormat, key, keySize);
  store.items.erase(std::remove_if(store.items.begin(), store.items.end(),
                                   [&](const MetadataItem& item) { return filter.matches(item); }),
                    store.items.end());
  WriteBack(store);
  return noErr;
}

}  // namespace qtimpl

namespace qtseam {

size_t liveMetaDataReferences() { return qtimpl::references().live.size(); }

}  // namespace qtseam
