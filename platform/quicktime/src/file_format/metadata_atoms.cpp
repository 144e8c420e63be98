#include "file_format/metadata_atoms.h"

#include <algorithm>

#include "file_format/atom_bytes.h"

namespace qtimpl {

namespace {

constexpr OSType kMeta = FOUR_CHAR_CODE("meta");
constexpr OSType kData = FOUR_CHAR_CODE("data");
constexpr OSType kQuickTimeHandler = FOUR_CHAR_CODE("mdta");
constexpr OSType kiTunesHandler = FOUR_CHAR_CODE("mdir");

std::string CodeBytes(OSType code) {
  AtomBuilder out;
  out.u32(code);
  return out.out;
}

bool IsText(OSType type) { return (type >> 24) == 0xA9; }

struct Child {
  OSType type;
  std::string payload;
};

// The atoms one after the other in `bytes` from `at`, up to one that does not fit.
std::vector<Child> Children(const std::string& bytes, size_t at = 0) {
  std::vector<Child> children;
  while (bytes.size() >= at + 8) {
    PayloadReader in(bytes, at);
    const uint32_t size = in.u32();
    const OSType type = in.u32();
    if (size < 8 || size > bytes.size() - at) break;
    children.push_back({type, bytes.substr(at + 8, size - 8)});
    at += size;
  }
  return children;
}

// A 'meta' payload's children: after a version and flags in iTunes' form (a full atom),
// straight away in QuickTime's.
std::vector<Child> MetaChildren(const std::string& payload) {
  const bool full = payload.size() >= 4 && payload.compare(0, 4, std::string(4, '\0')) == 0;
  return Children(payload, full ? 4 : 0);
}

OSType HandlerType(const std::vector<Child>& children) {
  for (const Child& child : children) {
    if (child.type == FOUR_CHAR_CODE("hdlr") && child.payload.size() >= 12) {
      PayloadReader in(child.payload, 8);
      return in.u32();
    }
  }
  return 0;
}

// The 'data' atoms of an 'ilst' item, each an item of that key.
void AddValues(std::vector<MetadataItem>& out, const MetadataItem& keyed, const std::string& payload) {
  for (const Child& data : Children(payload)) {
    if (data.type != kData || data.payload.size() < 8) continue;
    MetadataItem item = keyed;
    PayloadReader in(data.payload);
    item.dataType = in.u32() & 0xFFFFFF;
    const std::string locale = in.bytes(4);
    if (locale != std::string(4, '\0')) item.locale = locale;
    item.value = data.payload.substr(8);
    out.push_back(std::move(item));
  }
}

void WriteHandler(AtomBuilder& out, OSType type) {
  const size_t hdlr = out.begin(FOUR_CHAR_CODE("hdlr"));
  out.u32(0);
  out.u32(0);
  out.u32(type);
  out.u32(type == kiTunesHandler ? FOUR_CHAR_CODE("appl") : 0);
  out.zeros(8);
  out.u8(0);
  out.end(hdlr);
}

void WriteData(AtomBuilder& out, const MetadataItem& item) {
  const size_t data = out.begin(kData);
  out.u32(item.dataType & 0xFFFFFF);
  if (item.locale.size() == 4) {
    out.bytes(item.locale);
  } else {
    out.u32(0);
  }
  out.bytes(item.value);
  out.end(data);
}

std::vector<const MetadataItem*> OfStorage(const std::vector<MetadataItem>& items, OSType storage) {
  std::vector<const MetadataItem*> found;
  for (const MetadataItem& item : items) {
    if (item.storage == storage) found.push_back(&item);
  }
  return found;
}

// A classic text item holds texts one after the other, each its length and language first;
// its first text is its value.
bool FirstText(const std::string& data, std::string& text) {
  if (data.size() < 4) return false;
  PayloadReader in(data);
  const uint16_t size = in.u16();
  if (size > data.size() - 4) return false;
  text = data.substr(4, size);
  return true;
}

}  // namespace

namespace {

// The items of a 'meta' payload: QuickTime's under a 'mdta' handler, iTunes' under 'mdir'.
void ReadMeta(const std::string& payload, std::vector<MetadataItem>& quickTime, std::vector<MetadataItem>& iTunes) {
  const std::vector<Child> children = MetaChildren(payload);
  const OSType handler = HandlerType(children);
  if (handler == kiTunesHandler) {
    for (const Child& child : children) {
      if (child.type != FOUR_CHAR_CODE("ilst")) continue;
      for (const Child& value : Children(child.payload)) {
        if (value.type == FOUR_CHAR_CODE("----")) continue;  // long keys, of a mean and a name
        MetadataItem keyed;
        keyed.storage = kQTMetaDataStorageFormatiTunes;
        keyed.keyFormat = kQTMetaDataKeyFormatiTunesShortForm;
        keyed.key = CodeBytes(value.type);
        AddValues(iTunes, keyed, value.payload);
      }
    }
    return;
  }
  if (handler != kQuickTimeHandler) return;
  std::vector<std::string> keys;
  try {
    for (const Child& child : children) {
      if (child.type != FOUR_CHAR_CODE("keys")) continue;
      PayloadReader in(child.payload, 4);
      const uint32_t count = in.entryCount(8);
      for (uint32_t i = 0; i < count; ++i) {
        const uint32_t size = in.u32();
        in.u32();  // the key's namespace
        keys.push_back(size >= 8 ? in.bytes(size - 8) : std::string());
      }
    }
  } catch (const Failure&) {
    // The keys read so far stand.
  }
  for (const Child& child : children) {
    if (child.type != FOUR_CHAR_CODE("ilst")) continue;
    for (const Child& entry : Children(child.payload)) {
      if (entry.type < 1 || entry.type > keys.size()) continue;
      MetadataItem keyed;
      keyed.storage = kQTMetaDataStorageFormatQuickTime;
      keyed.keyFormat = kQTMetaDataKeyFormatQuickTime;
      keyed.key = keys[entry.type - 1];
      AddValues(quickTime, keyed, entry.payload);
    }
  }
}

bool IsMetadataItem(const UserDataList::Item& entry) {
  std::string text;
  if (IsText(entry.type)) return FirstText(entry.data, text);
  if (entry.type != kMeta) return false;
  const OSType handler = HandlerType(MetaChildren(entry.data));
  return handler == kQuickTimeHandler || handler == kiTunesHandler;
}

}  // namespace

std::vector<MetadataItem> ReadQuickTimeMetadata(const std::string& metaAtom) {
  std::vector<MetadataItem> items;
  std::vector<MetadataItem> iTunes;
  const std::vector<Child> atoms = Children(metaAtom);
  if (atoms.size() == 1 && atoms.front().type == kMeta) ReadMeta(atoms.front().payload, items, iTunes);
  items.insert(items.end(), iTunes.begin(), iTunes.end());
  return items;
}

std::vector<MetadataItem> ReadUserDataMetadata(const UserDataList& list) {
  std::vector<MetadataItem> quickTime;
  std::vector<MetadataItem> texts;
  std::vector<MetadataItem> iTunes;
  for (const UserDataList::Item& entry : list.items) {
    MetadataItem item;
    if (IsText(entry.type) && FirstText(entry.data, item.value)) {
      item.storage = kQTMetaDataStorageFormatUserData;
      item.keyFormat = kQTMetaDataKeyFormatUserData;
      item.key = CodeBytes(entry.type);
      texts.push_back(std::move(item));
    } else if (entry.type == kMeta) {
      ReadMeta(entry.data, quickTime, iTunes);
    }
  }
  quickTime.insert(quickTime.end(), texts.begin(), texts.end());
  quickTime.insert(quickTime.end(), iTunes.begin(), iTunes.end());
  return quickTime;
}

std::string QuickTimeMetadataAtom(const std::vector<MetadataItem>& items) {
  const std::vector<const MetadataItem*> ours = OfStorage(items, kQTMetaDataStorageFormatQuickTime);
  if (ours.empty()) return std::string();
  std::vector<std::string> keys;
  for (const MetadataItem* item : ours) {
    if (std::find(keys.begin(), keys.end(), item->key) == keys.end()) keys.push_back(item->key);
  }
  AtomBuilder out;
  const size_t meta = out.begin(kMeta);
  WriteHandler(out, kQuickTimeHandler);
  const size_t keysAtom = out.begin(FOUR_CHAR_CODE("keys"));
  out.u32(0);
  out.u32(static_cast<uint32_t>(keys.size()));
  for (const std::string& key : keys) {
    out.u32(static_cast<uint32_t>(key.size() + 8));
    out.u32(kQTMetaDataKeyFormatQuickTime);
    out.bytes(key);
  }
  out.end(keysAtom);
  const size_t ilst = out.begin(FOUR_CHAR_CODE("ilst"));
  for (size_t index = 0; index < keys.size(); ++index) {
    const size_t entry = out.begin(static_cast<OSType>(index + 1));
    for (const MetadataItem* item : ours) {
      if (item->key == keys[index]) WriteData(out, *item);
    }
    out.end(entry);
  }
  out.end(ilst);
  out.end(meta);
  return out.out;
}

void PutUserDataMetadata(UserDataList& list, const std::vector<MetadataItem>& items) {
  auto& entries = list.items;
  entries.erase(std::remove_if(entries.begin(), entries.end(), IsMetadataItem), entries.end());
  for (const MetadataItem* item : OfStorage(items, kQTMetaDataStorageFormatUserData)) {
    AtomBuilder text;
    text.u16(static_cast<uint16_t>(std::min<size_t>(item->value.size(), 0xFFFF)));
    text.u16(0);
    text.bytes(item->value.substr(0, 0xFFFF));
    PayloadReader code(item->key);
    entries.push_back({code.u32(), text.out});
  }
  const std::vector<const MetadataItem*> iTunes = OfStorage(items, kQTMetaDataStorageFormatiTunes);
  if (iTunes.empty()) return;
  AtomBuilder out;
  out.u32(0);
  WriteHandler(out, kiTunesHandler);
  const size_t ilst = out.begin(FOUR_CHAR_CODE("ilst"));
  for (const MetadataItem* item : iTunes) {
    PayloadReader code(item->key);
    const size_t entry = out.begin(code.u32());
    WriteData(out, *item);
    out.end(entry);
  }
  out.end(ilst);
  entries.push_back({kMeta, out.out});
}

}  // namespace qtimpl
