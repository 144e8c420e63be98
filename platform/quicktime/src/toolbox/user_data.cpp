// User data lists: typed items counted from 1 within their type, the movies', tracks' and
// media's own and free-standing ones.
#include <cstring>

#include "library.h"
#include "memory.h"
#include "toolbox/model.h"

namespace qtimpl {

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

namespace {

// A text item holds texts one after the other, each its big-endian length and language,
// then its bytes. The language is kept as the region code the program gave.
struct TextPlace {
  size_t at;    // where its length begins
  size_t size;  // of its bytes
};

bool FindText(const std::string& item, uint16_t language, TextPlace& found) {
  for (size_t at = 0; at + 4 <= item.size();) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(item.data() + at);
    const size_t size = size_t(bytes[0]) << 8 | bytes[1];
    const uint16_t itsLanguage = static_cast<uint16_t>(bytes[2] << 8 | bytes[3]);
    if (size > item.size() - at - 4) return false;
    if (itsLanguage == language) {
      found = {at, size};
      return true;
    }
    at += 4 + size;
  }
  return false;
}

}  // namespace

// The text of the index-th item of that type in that region: replaced where it has one,
// added where it has not; one past the type's items adds an item.
OSErr AddUserDataText(UserData userData, Handle data, OSType type, long index, short regionTag) {
  UserDataList& list = UserDataOf(userData);
  const HandleBytes text = BytesOf(data);
  Check(text.size <= 0xFFFF, paramErr);
  const auto language = static_cast<uint16_t>(regionTag);
  std::string entry;
  entry.push_back(static_cast<char>(text.size >> 8));
  entry.push_back(static_cast<char>(text.size));
  entry.push_back(static_cast<char>(language >> 8));
  entry.push_back(static_cast<char>(language));
  entry.append(text.data, static_cast<size_t>(text.size));
  UserDataList::Item* item = list.find(type, index);
  if (item == nullptr) {
    Check(index <= list.count(type) + 1, userDataItemNotFound);
    list.items.push_back({type, std::move(entry)});
    return noErr;
  }
  TextPlace place{};
  if (FindText(item->data, language, place)) {
    item->data.replace(place.at, 4 + place.size, entry);
  } else {
    item->data += entry;
  }
  return noErr;
}

OSErr GetUserDataText(UserData userData, Handle data, OSType type, long index, short regionTag) {
  const UserDataList::Item* item = UserDataOf(userData).find(type, index);
  Check(item != nullptr, userDataItemNotFound);
  Check(data != nullptr, nilHandleErr);
  TextPlace place{};
  Check(FindText(item->data, static_cast<uint16_t>(regionTag), place), userDataItemNotFound);
  SetHandleBytes(data, item->data.substr(place.at + 4, place.size));
  return noErr;
}

}  // namespace qtimpl
