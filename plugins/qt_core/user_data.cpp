// QTUserDataKZV: a QuickTime user data list, the object's own or one it borrows, read and
// written item by item or whole; and the movie extension that borrows a movie's list.
#include <rb/four_char_codes.h>

#include "qt_core.h"
#include "qt_core_quicktime.h"

namespace {

UserDataFields& FieldsOf(REALobject object) { return *ClassData<UserDataFields>(object, gUserDataClass); }

UserData ListOf(const UserDataFields& fields) { return reinterpret_cast<UserData>(fields.list); }

// The list a method needs; without one, Lasterror becomes -1.
UserData NeededList(UserDataFields& fields) {
  if (fields.list == 0) fields.lastError = -1;
  return ListOf(fields);
}

// The list, made on demand as the object's own; nil when QuickTime could not make one,
// its code in Lasterror.
UserData ListToAddTo(UserDataFields& fields) {
  if (fields.list != 0) return ListOf(fields);
  UserData list = nullptr;
  const OSErr result = NewUserData(&list);
  if (result != noErr || list == nullptr) {
    fields.lastError = result != noErr ? result : -1;
    return nullptr;
  }
  fields.list = reinterpret_cast<uint32_t>(list);
  fields.release = true;
  return list;
}

// Reads into a new empty handle: the bytes as a string when the read reports 0 and gives
// at least one byte. Lasterror is the read's code, or -1 when no handle could be made.
template <typename Read>
REALstring ReadIntoString(UserDataFields& fields, uint32_t encoding, const Read& read) {
  Handle handle = NewHandle(0);
  if (handle == nullptr) {
    fields.lastError = -1;
    return nullptr;
  }
  const OSErr result = read(handle);
  fields.lastError = result;
  REALstring answer = result == noErr ? StringOfHandle(handle, encoding) : nullptr;
  DisposeHandle(handle);
  return answer;
}

// The string copied into a handle for the item `add` puts into the list.
template <typename Add>
void AddFromString(UserDataFields& fields, REALstring bytes, const Add& add) {
  const UserData list = ListToAddTo(fields);
  if (list == nullptr) return;
  Handle handle = nullptr;
  const OSErr copied = HandleOfString(bytes, &handle);
  if (copied != noErr) {
    fields.lastError = copied;
    return;
  }
  fields.lastError = add(list, handle);
  DisposeHandle(handle);
}

short RegionOf(int32_t region) { return static_cast<short>(region); }

}  // namespace

OSErr HandleOfString(REALstring text, Handle* handle) {
  *handle = nullptr;
  const OSErr result = PtrToHand(StringChars(text), handle, static_cast<long>(StringLength(text)));
  if (result == noErr && *handle == nullptr) return -1;
  return result;
}

REALstring StringOfHandle(Handle handle, uint32_t encoding) {
  const Size size = GetHandleSize(handle);
  if (size <= 0) return nullptr;
  return StringFromBytes(*handle, static_cast<int32_t>(size), encoding);
}

void UserDataConstructor(REALobject object) {
  UserDataFields& fields = FieldsOf(object);
  fields.tag = kUserDataTag;
  fields.release = false;
  fields.lastError = 0;
  fields.list = 0;
}

void UserDataClose(REALobject object) {
  UserDataFields& fields = FieldsOf(object);
  if (fields.release && fields.list != 0) DisposeUserData(ListOf(fields));
  fields.list = 0;
}

REALstring UserDataBinary(REALobject object) {
  UserDataFields& fields = FieldsOf(object);
  const UserData list = NeededList(fields);
  if (list == nullptr) return nullptr;
  return ReadIntoString(fields, 0xFFFF, [list](Handle handle) { return PutUserDataIntoHandle(list, handle); });
}

void SetUserDataBinary(REALobject object, REALstring bytes) {
  UserDataClose(object);
  UserDataFields& fields = FieldsOf(object);
  fields.lastError = -1;
  if (bytes == nullptr) return;
  Handle handle = nullptr;
  if (HandleOfString(bytes, &handle) != noErr) return;
  UserData list = nullptr;
  const OSErr result = NewUserDataFromHandle(handle, &list);
  DisposeHandle(handle);
  fields.lastError = result;
  if (result == noErr && list != nullptr) {
    fields.list = reinterpret_cast<uint32_t>(list);
    fields.release = true;
  }
}

void RemoveText(REALobject object, REALstring type, int32_t index, int32_t region) {
  UserDataFields& fields = FieldsOf(object);
  const UserData list = NeededList(fields);
  if (list == nullptr) return;
  fields.lastError = RemoveUserDataText(list, OSTypeFromString(type), index, RegionOf(region));
}

REALstring GetText(REALobject object, REALstring type, int32_t index, int32_t region) {
  UserDataFields& fields = FieldsOf(object);
  const UserData list = NeededList(fields);
  if (list == nullptr) return nullptr;
  const OSType code = OSTypeFromString(type);
  return ReadIntoString(fields, 0, [&](Handle handle) {
    return GetUserDataText(list, handle, code, index, RegionOf(region));
  });
}

void AddText(REALobject object, REALstring type, int32_t index, int32_t region, REALstring text) {
  const OSType code = OSTypeFromString(type);
  AddFromString(FieldsOf(object), text, [&](UserData list, Handle handle) {
    return AddUserDataText(list, handle, code, index, RegionOf(region));
  });
}

// Lasterror is -1 whatever the answer.
REALstring GetNextType(REALobject object, REALstring type) {
  UserDataFields& fields = FieldsOf(object);
  fields.lastError = -1;
  if (fields.list == 0) return nullptr;
  const OSType after = type != nullptr ? OSTypeFromString(type) : 0;
  const long next = GetNextUserDataType(ListOf(fields), after);
  return next != 0 ? StringFromOSType(static_cast<uint32_t>(next)) : nullptr;
}

// Lasterror is left as it was.
int32_t CountType(REALobject object, REALstring type) {
  const UserDataFields& fields = FieldsOf(object);
  if (type == nullptr || fields.list == 0) return 0;
  return CountUserDataType(ListOf(fields), OSTypeFromString(type));
}

void RemoveData(REALobject object, REALstring type, int32_t index) {
  UserDataFields& fields = FieldsOf(object);
  const UserData list = NeededList(fields);
  if (list == nullptr) return;
  fields.lastError = RemoveUserData(list, OSTypeFromString(type), index);
}

REALstring GetData(REALobject object, REALstring type, int32_t index) {
  UserDataFields& fields = FieldsOf(object);
  const UserData list = NeededList(fields);
  if (list == nullptr) return nullptr;
  const OSType code = OSTypeFromString(type);
  return ReadIntoString(fields, 0, [&](Handle handle) { return GetUserData(list, handle, code, index); });
}

// QuickTime appends the item to those of its type.
void AddData(REALobject object, REALstring type, REALstring data) {
  const OSType code = OSTypeFromString(type);
  AddFromString(FieldsOf(object), data, [code](UserData list, Handle handle) {
    return AddUserData(list, handle, code);
  });
}

// A new object borrowing the movie's own list, which stays the movie's.
REALobject MovieUserData(REALmovie movie) {
  const Movie quickTimeMovie = QuickTimeMovieOf(movie);
  if (quickTimeMovie == nullptr) return nullptr;
  const UserData list = GetMovieUserData(quickTimeMovie);
  if (list == nullptr) return nullptr;
  REALobject object = PluginNewInstance("QTUserDataKZV");
  if (object == nullptr) return nullptr;
  UserDataFields& fields = FieldsOf(object);
  fields.list = reinterpret_cast<uint32_t>(list);
  fields.release = false;
  return object;
}
