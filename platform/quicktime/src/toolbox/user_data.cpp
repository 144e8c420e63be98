// User data lists: typed items counted from 1 within their type, the movies', tracks' and
// media's own and free-standing ones; text items holding one text per region; whole lists
// put into handles as movie files store them, and made again from such handles.
#include <cstring>

#include "file_format/atom_bytes.h"
#include "file_format/atoms.h"
#include "library.h"
#include "memory.h"
#include "toolbox/model.h"

namespace qtimpl {

namespace {

// A text item's bytes are its texts one after the other, each a 16-bit length, a 16-bit
// region code and the text's bytes, big-endian as files store them.
struct RegionText {
  uint16_t region;
  std::string text;
};

uint16_t Big16(const std::string& bytes, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(bytes[at]) << 8 | static_cast<unsigned char>(bytes[at + 1]));
}

// The texts of an item; fails with paramErr when its bytes are not texts.
std::vector<RegionText> TextsOf(const UserDataList::Item& item) {
  const std::string& bytes = item.data;
  std::vector<RegionText> texts;
  size_t at = 0;
  while (at < bytes.size()) {
    Check(bytes.size() - at >= 4, paramErr);
    const size_t length = Big16(bytes, at);
    Check(bytes.size() - at - 4 >= length, paramErr);
    texts.push_back({Big16(bytes, at + 2), bytes.substr(at + 4, length)});
    at += 4 + length;
  }
  return texts;
}

std::string BytesOfTexts(const std::vector<RegionText>& texts) {
  std::string bytes;
  for (const RegionText& entry : texts) {
    const size_t length = entry.text.size();
    for (const size_t field : {length, static_cast<size_t>(entry.region)}) {
      bytes.push_back(static_cast<char>(field >> 8));
      bytes.push_back(static_cast<char>(field));
    }
    bytes += entry.text;
  }
  return bytes;
}

std::vector<RegionText>::iterator TextOfRegion(std::vector<RegionText>& texts, short region) {
  for (auto entry = texts.begin(); entry != texts.end(); ++entry) {
    if (entry->region == static_cast<uint16_t>(region)) return entry;
  }
  return texts.end();
}

}  // namespace

OSErr NewUserData(UserData* userData) {
  Check(userData != nullptr, paramErr);
  *userData = nullptr;
  *userData = AddUserDataList(std::make_unique<UserDataList>());
  return noErr;
}

OSErr DisposeUserData(UserData userData) {
  Check(DisposeUserDataList(userData), paramErr);
  return noErr;
}

// The item must hold at least `size` bytes; its first `size` bytes are copied.
OSErr GetUserDataItem(UserData userData, void* data, long size, OSType type, long index) {
  const UserDataList::Item* item = UserDataOf(userData).find(type, index);
  Check(item != nullptr, userDataItemNotFound);
  Check(size >= 0 && (data != nullptr || size == 0) && static_cast<size_t>(size) <= item->data.size(), paramErr);
  std::memcpy(data, item->data.data(), static_cast<size_t>(size));
  return noErr;
}

// Replaces the item, or adds it when the index is one past the items of that type.
OSErr SetUserDataItem(UserData userData, void* data, long size, OSType type, long index) {
  UserDataList& list = UserDataOf(userData);
  Check(size >= 0 && (data != nullptr || size == 0), paramErr);
  std::string bytes(static_cast<const char*>(data), static_cast<size_t>(size));
  if (UserDataList::Item* item = list.find(type, index)) {
    item->data = std::move(bytes);
    return noErr;
  }
  Check(index <= list.count(type) + 1, userDataItemNotFound);
  list.items.push_back({type, std::move(bytes)});
  return noErr;
}

OSErr GetUserData(UserData userData, Handle data, OSType type, long index) {
  const UserDataList::Item* item = UserDataOf(userData).find(type, index);
  Check(item != nullptr, userDataItemNotFound);
  Check(data != nullptr, nilHandleErr);
  SetHandleBytes(data, item->data);
  return noErr;
}

OSErr AddUserData(UserData userData, Handle data, OSType type) {
  UserDataList& list = UserDataOf(userData);
  list.items.push_back({type, BytesOf(data).copy()});
  return noErr;
}

OSErr RemoveUserData(UserData userData, OSType type, long index) {
  Check(UserDataOf(userData).remove(type, index), userDataItemNotFound);
  return noErr;
}

short CountUserDataType(UserData userData, OSType type) {
  const long count = UserDataOf(userData).count(type);
  return static_cast<short>(count > 0x7FFF ? 0x7FFF : count);
}

// The first type after `after` in the list's order of first appearance (0: the first
// type); 0 when there is none.
long GetNextUserDataType(UserData userData, OSType after) {
  const UserDataList& list = UserDataOf(userData);
  std::vector<OSType> types;
  for (const UserDataList::Item& item : list.items) {
    bool known = false;
    for (OSType type : types) known = known || type == item.type;
    if (!known) types.push_back(item.type);
  }
  if (after == 0) return types.empty() ? 0 : static_cast<long>(types.front());
  for (size_t i = 0; i + 1 < types.size(); ++i) {
    if (types[i] == after) return static_cast<long>(types[i + 1]);
  }
  return 0;
}

OSErr GetUserDataText(UserData userData, Handle data, OSType type, long index, short region) {
  const UserDataList::Item* item = UserDataOf(userData).find(type, index);
  Check(item != nullptr, userDataItemNotFound);
  std::vector<RegionText> texts = TextsOf(*item);
  const auto entry = TextOfRegion(texts, region);
  Check(entry != texts.end(), userDataItemNotFound);
  Check(data != nullptr, nilHandleErr);
  SetHandleBytes(data, entry->text);
  return noErr;
}

// The region's text of the item is replaced, or added to it; an index one past the items of
// that type adds an item.
OSErr AddUserDataText(UserData userData, Handle data, OSType type, long index, short region) {
  UserDataList& list = UserDataOf(userData);
  std::string text = BytesOf(data).copy();
  Check(text.size() <= 0xFFFF, paramErr);
  UserDataList::Item* item = list.find(type, index);
  if (item == nullptr) {
    Check(index <= list.count(type) + 1, userDataItemNotFound);
    list.items.push_back({type, BytesOfTexts({{static_cast<uint16_t>(region), std::move(text)}})});
    return noErr;
  }
  std::vector<RegionText> texts = TextsOf(*item);
  const auto entry = TextOfRegion(texts, region);
  if (entry != texts.end()) {
    entry->text = std::move(text);
  } else {
    texts.push_back({static_cast<uint16_t>(region), std::move(text)});
  }
  item->data = BytesOfTexts(texts);
  return noErr;
}

// An item left without texts goes.
OSErr RemoveUserDataText(UserData userData, OSType type, long index, short region) {
  UserDataList& list = UserDataOf(userData);
  UserDataList::Item* item = list.find(type, index);
  Check(item != nullptr, userDataItemNotFound);
  std::vector<RegionText> texts = TextsOf(*item);
  const auto entry = TextOfRegion(texts, region);
  Check(entry != texts.end(), userDataItemNotFound);
  texts.erase(entry);
  if (texts.empty()) {
    list.remove(type, index);
  } else {
    item->data = BytesOfTexts(texts);
  }
  return noErr;
}

// The list as a movie file stores it: one 'udta' atom, an empty one for an empty list.
OSErr PutUserDataIntoHandle(UserData userData, Handle data) {
  const UserDataList& list = UserDataOf(userData);
  Check(data != nullptr, nilHandleErr);
  SetHandleBytes(data, UserDataAtomBytes(list));
  return noErr;
}

// From a 'udta' atom as PutUserDataIntoHandle makes it, the whole handle; an empty handle
// gives an empty list.
OSErr NewUserDataFromHandle(Handle data, UserData* userData) {
  Check(userData != nullptr, paramErr);
  *userData = nullptr;
  const std::string bytes = BytesOf(data).copy();
  auto list = std::make_unique<UserDataList>();
  if (!bytes.empty()) {
    PayloadReader in(bytes);
    Check(bytes.size() >= 8, paramErr);
    const uint32_t size = in.u32();
    Check(in.u32() == FOUR_CHAR_CODE("udta") && size == bytes.size(), paramErr);
    ReadUserDataItems(bytes.substr(8, size - 8), *list, paramErr);
  }
  *userData = AddUserDataList(std::move(list));
  return noErr;
}

}  // namespace qtimpl
