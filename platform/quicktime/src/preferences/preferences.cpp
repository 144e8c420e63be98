// QuickTime's preferences and access keys, kept for the user in atom containers in files
// of "kzv-quicktime" in the user's settings folder (the XDG configuration folder, the
// local application data on Windows).
// The preferences file holds one atom per preference type whose data is that
// preference's own container; the access keys file one 'akey' atom per system-wide key.
// Keys registered for the process alone are kept in memory.
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "seam_parts.h"

#include "files/native_files.h"
#include "library.h"
#include "memory.h"
#include "objects.h"
#include "preferences/atom_containers.h"
#include "resets.h"

namespace qtimpl {

namespace {

constexpr QTAtomType kAccessKeyAtom = FOUR_CHAR_CODE("akey");

struct Settings {
  std::string folder;  // a test's choice; empty: the user's configuration folder
  std::vector<std::string> processKeys;  // each: the type as a length-prefixed string, then the key
};

Settings& settings() { return processWide<Settings>(); }

const ResetHook resetSettings([] {
  settings().folder.clear();
  settings().processKeys.clear();
});

std::string Folder() {
  if (!settings().folder.empty()) return settings().folder;
  return native::JoinPath(native::UserSettingsFolder(), "kzv-quicktime");
}

// The bytes of a file, none when there is no file yet; fails with ioErr when the file is
// there but cannot be read (a folder in its place, say).
std::string Stored(const std::string& name) {
  std::ifstream in(native::JoinPath(Folder(), name), std::ios::binary);
  if (!in) return {};
  try {
    return std::string(std::istreambuf_iterator<char>(in), {});
  } catch (const std::ios_base::failure&) {
    Fail(ioErr);
  }
}

AtomContainer ContainerIn(std::string bytes) {
  return bytes.empty() ? AtomContainer() : AtomContainer(std::move(bytes));
}

// The container a file holds, or a new one when there is no file yet.
AtomContainer Load(const std::string& name) { return ContainerIn(Stored(name)); }

// For a change: a file that cannot be read whole (damaged, say) is started over. Read
// whole, it is a sound container whose every top-level atom holds data, as the changes
// and look-ups here read them.
AtomContainer LoadForChange(const std::string& name) {
  std::string bytes = Stored(name);
  try {
    AtomContainer container = ContainerIn(std::move(bytes));
    container.checkWhole();
    for (const AtomContainer::Child& child : container.children(kParentAtomIsContainer)) {
      container.dataOffset(child.atom);
    }
    return container;
  } catch (const Failure&) {
    return AtomContainer();
  }
}

// Written whole beside the file, then put in its place, so that no half-written file is
// ever read; what cannot be put in place is not left beside it.
void Store(const std::string& name, const AtomContainer& container) {
  const std::string folder = Folder();
  native::MakeFolders(folder);
  const std::string path = native::JoinPath(folder, name);
  const std::string temporary = path + ".new";
  std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
  out.write(container.bytes().data(), static_cast<std::streamsize>(container.bytes().size()));
  out.close();
  if (!out.good() || !native::MoveIntoPlace(temporary, path)) {
    native::RemoveFile(temporary);
    Fail(ioErr);
  }
}

const char kPreferencesFile[] = "QuickTime Preferences";
const char kAccessKeysFile[] = "QuickTime Access Keys";

std::string KeyEntry(ConstStr255Param type, Handle key) {
  Check(type != nullptr, paramErr);
  std::string entry(reinterpret_cast<const char*>(type), type[0] + 1u);
  return entry + (key != nullptr ? BytesOf(key).copy() : std::string());
}

// The system-wide key's atom, 0 for none.
QTAtom KeyAtom(const AtomContainer& keys, const std::string& entry) {
  for (const AtomContainer::Child& child : keys.children(kParentAtomIsContainer)) {
    if (child.type == kAccessKeyAtom && keys.data(child.atom) == entry) return child.atom;
  }
  return 0;
}

bool RemoveEntry(std::vector<std::string>& entries, const std::string& entry) {
  for (auto it = entries.begin(); it != entries.end(); ++it) {
    if (*it == entry) {
      entries.erase(it);
      return true;
    }
  }
  return false;
}

}  // namespace

OSErr GetQuickTimePreference(OSType type, QTAtomContainer* preference) {
  Check(preference != nullptr, paramErr);
  *preference = nullptr;
  const AtomContainer all = Load(kPreferencesFile);
  for (const AtomContainer::Child& child : all.children(kParentAtomIsContainer)) {
    if (static_cast<OSType>(child.type) != type) continue;
    const AtomContainer stored(all.data(child.atom));  // checked before it is handed out
    *preference = NewHandleWith(stored.bytes());
    return noErr;
  }
  Fail(cannotFindAtomErr);
}

OSErr SetQuickTimePreference(OSType type, QTAtomContainer preference) {
  const AtomContainer value(BytesOf(preference).copy());
  AtomContainer all = LoadForChange(kPreferencesFile);
  for (const AtomContainer::Child& child : all.children(kParentAtomIsContainer)) {
    if (static_cast<OSType>(child.type) == type) {
      all.remove(child.atom);
      break;
    }
  }
  all.insert(kParentAtomIsContainer, static_cast<QTAtomType>(type), 1, 0, value.bytes());
  Store(kPreferencesFile, all);
  return noErr;
}

// A key registered twice is registered once.
OSErr QTRegisterAccessKey(ConstStr255Param type, long flags, Handle key) {
  Check(key != nullptr, paramErr);
  const std::string entry = KeyEntry(type, key);
  if ((flags & kQTAccessKeySystemWide) == 0) {
    RemoveEntry(settings().processKeys, entry);
    settings().processKeys.push_back(entry);
    return noErr;
  }
  AtomContainer keys = LoadForChange(kAccessKeysFile);
  if (KeyAtom(keys, entry) != 0) return noErr;
  keys.insert(kParentAtomIsContainer, kAccessKeyAtom, 0, 0, entry);
  Store(kAccessKeysFile, keys);
  return noErr;
}

OSErr QTUnregisterAccessKey(ConstStr255Param type, long flags, Handle key) {
  Check(key != nullptr, paramErr);
  const std::string entry = KeyEntry(type, key);
  if ((flags & kQTAccessKeySystemWide) == 0) {
    Check(RemoveEntry(settings().processKeys, entry), cannotFindAtomErr);
    return noErr;
  }
  AtomContainer keys = Load(kAccessKeysFile);
  const QTAtom atom = KeyAtom(keys, entry);
  Check(atom != 0, cannotFindAtomErr);
  keys.remove(atom);
  Store(kAccessKeysFile, keys);
  return noErr;
}

// The keys of a type: those of the process, then the system-wide ones, one 'akey' atom
// each.
OSErr QTGetAccessKeys(ConstStr255Param type, long, QTAtomContainer* keys) {
  Check(keys != nullptr, paramErr);
  *keys = nullptr;
  const std::string prefix = KeyEntry(type, nullptr);
  std::vector<std::string> entries = settings().processKeys;
  const AtomContainer stored = Load(kAccessKeysFile);
  for (const AtomContainer::Child& child : stored.children(kParentAtomIsContainer)) {
    if (child.type == kAccessKeyAtom) entries.push_back(stored.data(child.atom));
  }
  AtomContainer found;
  for (const std::string& entry : entries) {
    if (entry.compare(0, prefix.size(), prefix) == 0) {
      found.insert(kParentAtomIsContainer, kAccessKeyAtom, 0, 0, entry.substr(prefix.size()));
    }
  }
  *keys = NewHandleWith(found.bytes());
  return noErr;
}

}  // namespace qtimpl

namespace qtseam {

void setPreferencesFolder(const std::string& folder) { qtimpl::settings().folder = folder; }

}  // namespace qtseam
