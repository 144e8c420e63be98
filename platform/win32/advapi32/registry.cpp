// The registry: a tree of keys held in memory, one per process. It starts with the keys a
// Windows machine with QuickTime installed has that the plug-ins read: the QuickTime
// installation key, whose "QTSysDir" names the folder of the built QuickTime library.
// Key and value names compare without case; an open key is a handle of the process's
// handle table, so a key left open shows in the leak checks.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <win32_seam/system.h>

#include "common/errors.h"
#include "common/fault_points.h"
#include "common/handles.h"
#include "common/shared_state.h"
#include "common/system_library.h"

namespace {

// Gives the form in which names are stored and looked up, so "QTSysDir" and "qtsysdir" are one
// entry; the spelling a caller used is not kept. The lambda takes unsigned char because toupper is
// undefined for negative values.
std::string folded(const std::string& name) {
  std::string key = name;
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::toupper(c); });
  return key;
}

// The data is kept as raw bytes. For a string that includes the terminating zero, which counts in
// the size reported to callers.
struct RegistryValue {
  DWORD type = REG_NONE;
  std::string data;
};

struct RegistryKey {
  std::map<std::string, std::shared_ptr<RegistryKey>> subkeys;  // by folded name
  std::map<std::string, RegistryValue> values;                   // by folded name; "" is the default value
  // Set when the key is taken out of the tree. Open handles share ownership and keep the object
  // alive, and this is how enter() knows to refuse them.
  bool deleted = false;
};

class OpenKey : public win32::HandleObject {
 public:
  static constexpr win32::HandleKind kind = win32::HandleKind::RegistryKey;
  explicit OpenKey(std::shared_ptr<RegistryKey> key) : HandleObject(kind), key(std::move(key)) {}
  std::shared_ptr<RegistryKey> key;
};

// The roots are fixed handle values counted from here, so local machine, at index 2, is
// 0x80000002. They are not in the handle table.
constexpr ULONG_PTR kFirstRoot = 0x80000000ul;
constexpr size_t kRootCount = 4;  // classes root, current user, local machine, users
constexpr size_t kLocalMachine = 2;

// The roots, with the QuickTime installation key.
struct Registry {
  Registry();

  std::shared_ptr<RegistryKey> roots[kRootCount];
};

// Every key a test made is gone; open handles keep the keys they stand for.
const win32::SharedState<Registry> registry;

// Empty parts are dropped, so leading, trailing and doubled backslashes make no difference:
// "\Software\\Apple\" gives SOFTWARE and APPLE. Null and "" give an empty path, which walk() takes
// as the key itself.
std::vector<std::string> keyPath(const char* path) {
  std::vector<std::string> parts;
  std::string part;
  for (const char* p = path != nullptr ? path : ""; ; ++p) {
    // The final zero is handled like a separator, so that the last part is stored before the loop
    // ends.
    if (*p == '\\' || *p == '\0') {
      if (!part.empty()) parts.push_back(folded(part));
      part.clear();
      if (*p == '\0') break;
    } else {
      part += *p;
    }
  }
  return parts;
}

// Expects folded parts, as keyPath() makes them, and the mutex held. With `create` it adds each
// missing key on the way, parents included. `created` is only ever set to true, so the caller has
// to start it at false.
std::shared_ptr<RegistryKey> walk(std::shared_ptr<RegistryKey> key, const std::vector<std::string>& path, bool create,
                                  bool* created = nullptr) {
  for (const std::string& part : path) {
    const auto found = key->subkeys.find(part);
    if (found != key->subkeys.end()) {
      key = found->second;
    } else if (create) {
      key = key->subkeys[part] = std::make_shared<RegistryKey>();
      if (created != nullptr) *created = true;
    } else {
      return nullptr;
    }
  }
  return key;
}

Registry::Registry() {
  for (auto& root : roots) root = std::make_shared<RegistryKey>();
  auto quickTime = walk(roots[kLocalMachine], keyPath("Software\\Apple Computer, Inc.\\QuickTime"), true);
  const std::string folder = KZV_QUICKTIME_SYSTEM_FOLDER;
  quickTime->values[folded("QTSysDir")] = {REG_SZ, folder + '\0'};
}

std::shared_ptr<RegistryKey> rootKey(Registry& all, HKEY key) {
  const auto value = reinterpret_cast<ULONG_PTR>(key);
  if (value < kFirstRoot || value >= kFirstRoot + kRootCount) return nullptr;
  return all.roots[value - kFirstRoot];
}

// Every call starts here: the test's failure, if one is due, else the key the handle
// stands for (null with `error` set when there is none).
std::shared_ptr<RegistryKey> enter(win32::Failable call, Registry& all, HKEY handle, LONG& error) {
  if (const std::optional<substitute::Failure> failure = win32::failureOf(call)) {
    error = static_cast<LONG>(failure->error);
    return nullptr;
  }
  if (auto root = rootKey(all, handle)) return root;
  const auto open = win32::handleObject<OpenKey>(reinterpret_cast<HANDLE>(handle));
  if (!open) {
    error = ERROR_INVALID_HANDLE;
    return nullptr;
  }
  if (open->key->deleted) {
    error = ERROR_KEY_DELETED;
    return nullptr;
  }
  return open->key;
}

// Each open gives a handle of its own, to be closed separately, even when several stand for the
// same key.
HKEY newHandle(std::shared_ptr<RegistryKey> key) {
  return reinterpret_cast<HKEY>(win32::addHandle(std::make_shared<OpenKey>(std::move(key))));
}

// Marks the whole subtree, as handles may be open on keys further down that lose their place in
// the tree as well.
void markDeleted(RegistryKey& key) {
  key.deleted = true;
  for (auto& child : key.subkeys) markDeleted(*child.second);
}

template <class Body>
LSTATUS registryCall(Body&& body) noexcept {
  try {
    const auto all = registry.lock();
    return body(*all);
  } catch (const std::bad_alloc&) {
    return ERROR_NOT_ENOUGH_MEMORY;
  } catch (...) {
    return ERROR_INTERNAL_ERROR;
  }
}

}  // namespace

extern "C" {

LSTATUS WINAPI RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD, REGSAM, PHKEY phkResult) {
  if (phkResult == nullptr) return ERROR_INVALID_PARAMETER;
  *phkResult = nullptr;
  return registryCall([&](Registry& all) -> LSTATUS {
    LONG error = ERROR_SUCCESS;
    auto key = enter(win32::Failable::RegOpenKeyExA, all, hKey, error);
    if (!key) return error;
    auto found = walk(key, keyPath(lpSubKey), false);
    if (!found) return ERROR_FILE_NOT_FOUND;
    *phkResult = newHandle(std::move(found));
    return ERROR_SUCCESS;
  });
}

LSTATUS WINAPI RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD, LPSTR, DWORD, REGSAM, LPSECURITY_ATTRIBUTES,
                               PHKEY phkResult, LPDWORD lpdwDisposition) {
  if (phkResult == nullptr) return ERROR_INVALID_PARAMETER;
  *phkResult = nullptr;
  return registryCall([&](Registry& all) -> LSTATUS {
    LONG error = ERROR_SUCCESS;
    auto key = enter(win32::Failable::RegCreateKeyExA, all, hKey, error);
    if (!key) return error;
    bool created = false;
    auto found = walk(key, keyPath(lpSubKey), true, &created);
    *phkResult = newHandle(std::move(found));
    if (lpdwDisposition != nullptr) *lpdwDisposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return ERROR_SUCCESS;
  });
}

LSTATUS WINAPI RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
                                LPDWORD lpcbData) {
  if (lpReserved != nullptr || (lpData != nullptr && lpcbData == nullptr)) return ERROR_INVALID_PARAMETER;
  return registryCall([&](Registry& all) -> LSTATUS {
    LONG error = ERROR_SUCCESS;
    auto key = enter(win32::Failable::RegQueryValueExA, all, hKey, error);
    if (!key) return error;
    const auto found = key->values.find(folded(lpValueName != nullptr ? lpValueName : ""));
    if (found == key->values.end()) return ERROR_FILE_NOT_FOUND;
    const RegistryValue& value = found->second;
    if (lpType != nullptr) *lpType = value.type;
    if (lpcbData == nullptr) return ERROR_SUCCESS;
    const auto size = static_cast<DWORD>(value.data.size());
    const DWORD room = *lpcbData;
    *lpcbData = size;
    if (lpData == nullptr) return ERROR_SUCCESS;
    if (room < size) return ERROR_MORE_DATA;
    std::memcpy(lpData, value.data.data(), size);
    return ERROR_SUCCESS;
  });
}

LSTATUS WINAPI RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData, DWORD cbData) {
  if (lpData == nullptr && cbData != 0) return ERROR_NOACCESS;
  return registryCall([&](Registry& all) -> LSTATUS {
    LONG error = ERROR_SUCCESS;
    auto key = enter(win32::Failable::RegSetValueExA, all, hKey, error);
    if (!key) return error;
    key->values[folded(lpValueName != nullptr ? lpValueName : "")] =
        {dwType, std::string(reinterpret_cast<const char*>(lpData), cbData)};
    return ERROR_SUCCESS;
  });
}

LSTATUS WINAPI RegDeleteValueA(HKEY hKey, LPCSTR lpValueName) {
  return registryCall([&](Registry& all) -> LSTATUS {
    LONG error = ERROR_SUCCESS;
    auto key = enter(win32::Failable::RegDeleteValueA, all, hKey, error);
    if (!key) return error;
    return key->values.erase(folded(lpValueName != nullptr ? lpValueName : "")) != 0 ? ERROR_SUCCESS
                                                                                      : ERROR_FILE_NOT_FOUND;
  });
}

// As on Windows, a key with subkeys is not deleted.
LSTATUS WINAPI RegDeleteKeyA(HKEY hKey, LPCSTR lpSubKey) {
  return registryCall([&](Registry& all) -> LSTATUS {
    LONG error = ERROR_SUCCESS;
    auto key = enter(win32::Failable::RegDeleteKeyA, all, hKey, error);
    if (!key) return error;
    std::vector<std::string> path = keyPath(lpSubKey);
    if (path.empty()) return ERROR_BADKEY;
    const std::string last = path.back();
    path.pop_back();
    auto parent = walk(key, path, false);
    if (!parent) return ERROR_FILE_NOT_FOUND;
    const auto found = parent->subkeys.find(last);
    if (found == parent->subkeys.end()) return ERROR_FILE_NOT_FOUND;
    if (!found->second->subkeys.empty()) return ERROR_ACCESS_DENIED;
    found->second->deleted = true;
    parent->subkeys.erase(found);
    return ERROR_SUCCESS;
  });
}

LSTATUS WINAPI RegCloseKey(HKEY hKey) {
  return registryCall([&](Registry& all) -> LSTATUS {
    // Closing a root succeeds and does nothing. This function does not go through enter(), so it
    // uses up no planned failure and can still close the handle of a deleted key.
    if (rootKey(all, hKey)) return ERROR_SUCCESS;
    return win32::closeHandle(reinterpret_cast<HANDLE>(hKey), {win32::HandleKind::RegistryKey}) ? ERROR_SUCCESS
                                                                                                 : ERROR_INVALID_HANDLE;
  });
}

}  // extern "C"

namespace {

// A function added above has to be listed here as well to be among the library's exports.
const win32::SystemLibrary advapi32("ADVAPI32", {
    WIN32_EXPORT(RegOpenKeyExA),
    WIN32_EXPORT(RegCreateKeyExA),
    WIN32_EXPORT(RegQueryValueExA),
    WIN32_EXPORT(RegSetValueExA),
    WIN32_EXPORT(RegDeleteValueA),
    WIN32_EXPORT(RegDeleteKeyA),
    WIN32_EXPORT(RegCloseKey),
});

template <class Change>
void changeKey(HKEY root, const std::string& path, bool create, Change change) {
  const auto all = registry.lock();
  auto key = rootKey(*all, root);
  if (key) key = walk(key, keyPath(path.c_str()), create);
  if (key) change(*key);
}

}  // namespace

namespace win32::seam {

void setRegistryString(HKEY root, const std::string& key, const std::string& name, const std::string& value) {
  // Adds the terminating zero that a string value counts in its size, so "abc" is stored as 4
  // bytes.
  changeKey(root, key, true, [&](RegistryKey& k) { k.values[folded(name)] = {REG_SZ, value + '\0'}; });
}

void deleteRegistryValue(HKEY root, const std::string& key, const std::string& name) {
  changeKey(root, key, false, [&](RegistryKey& k) { k.values.erase(folded(name)); });
}

// Takes subkeys along, where RegDeleteKeyA refuses a key that has them. An empty path does
// nothing, so a root itself stays.
void deleteRegistryKey(HKEY root, const std::string& key) {
  std::vector<std::string> path = keyPath(key.c_str());
  if (path.empty()) return;
  const std::string last = path.back();
  path.pop_back();
  std::string parent;
  // Puts the parent's path together again for changeKey(), which splits it once more. "A\B\C"
  // gives "A\B\", whose last backslash is ignored, and C is looked up in that key.
  for (const std::string& part : path) parent += part + '\\';
  changeKey(root, parent, false, [&](RegistryKey& k) {
    const auto found = k.subkeys.find(last);
    if (found == k.subkeys.end()) return;
    markDeleted(*found->second);
    k.subkeys.erase(found);
  });
}

}  // namespace win32::seam
