#include "preferences/atom_containers.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <set>

#include "library.h"
#include "memory.h"

namespace qtimpl {

namespace {

constexpr size_t kContainerHeader = 12;
constexpr size_t kAtomHeader = 20;
constexpr size_t kRoot = kContainerHeader;
constexpr OSType kRootType = FOUR_CHAR_CODE("sean");
constexpr size_t kLargestContainer = 64u << 20;

std::string AtomHeader(uint32_t size, QTAtomType type, QTAtomID id, uint16_t children) {
  std::string header(kAtomHeader, '\0');
  const uint32_t words[3] = {size, static_cast<uint32_t>(type), static_cast<uint32_t>(id)};
  for (int w = 0; w < 3; ++w) {
    for (int i = 0; i < 4; ++i) header[4 * w + i] = static_cast<char>(words[w] >> (24 - 8 * i));
  }
  header[14] = static_cast<char>(children >> 8);
  header[15] = static_cast<char>(children);
  return header;
}

}  // namespace

AtomContainer::AtomContainer()
    : bytes_(std::string(kContainerHeader, '\0') + AtomHeader(kAtomHeader, kRootType, 1, 0)) {}

AtomContainer::AtomContainer(std::string bytes) : bytes_(std::move(bytes)) {
  Check(bytes_.size() >= kContainerHeader + kAtomHeader && bytes_.size() <= kLargestContainer &&
            word(kRoot + 4) == kRootType && atomSize(kRoot) == bytes_.size() - kContainerHeader,
        invalidAtomContainerErr);
  pathTo(kParentAtomIsContainer);
}

uint32_t AtomContainer::word(size_t at) const {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes_[at + i]);
  return value;
}

void AtomContainer::setWord(size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes_[at + i] = static_cast<char>(value >> (24 - 8 * i));
}

uint16_t AtomContainer::childCount(size_t at) const {
  return static_cast<uint16_t>(static_cast<unsigned char>(bytes_[at + 14]) << 8 |
                               static_cast<unsigned char>(bytes_[at + 15]));
}

// Walks down from the root, each child inside its parent, until it reaches the atom.
std::vector<size_t> AtomContainer::pathTo(QTAtom atom) const {
  const size_t target = atom == kParentAtomIsContainer ? kRoot : static_cast<size_t>(atom);
  std::vector<size_t> path{kRoot};
  while (path.back() != target) {
    const size_t parent = path.back();
    const size_t end = parent + atomSize(parent);
    size_t at = parent + kAtomHeader;
    bool descended = false;
    for (uint16_t i = 0; i < childCount(parent); ++i) {
      Check(end - at >= kAtomHeader, invalidAtomErr);
      const size_t size = atomSize(at);
      Check(size >= kAtomHeader && size <= end - at, invalidAtomErr);
      if (target >= at && target < at + size) {
        path.push_back(at);
        descended = true;
        break;
      }
      at += size;
    }
    Check(descended && path.size() < 64, invalidAtomErr);
  }
  return path;
}

// Atom by atom, each parent's children in turn, without descending by recursion.
void AtomContainer::checkWhole() const {
  Check(childCount(kRoot) != 0 || atomSize(kRoot) == kAtomHeader, invalidAtomErr);
  std::vector<size_t> parents{kRoot};
  while (!parents.empty()) {
    const size_t parent = parents.back();
    parents.pop_back();
    const size_t end = parent + atomSize(parent);
    size_t at = parent + kAtomHeader;
    for (uint16_t i = 0; i < childCount(parent); ++i) {
      Check(end - at >= kAtomHeader && atomSize(at) >= kAtomHeader && atomSize(at) <= end - at, invalidAtomErr);
      if (childCount(at) != 0) parents.push_back(at);
      at += atomSize(at);
    }
    Check(at == end, invalidAtomErr);
  }
}

std::vector<AtomContainer::Child> AtomContainer::children(QTAtom parent) const {
  const size_t at0 = pathTo(parent).back();
  std::vector<Child> found;
  const size_t end = at0 + atomSize(at0);
  size_t at = at0 + kAtomHeader;
  for (uint16_t i = 0; i < childCount(at0); ++i) {
    Check(end - at >= kAtomHeader && atomSize(at) >= kAtomHeader && atomSize(at) <= end - at, invalidAtomErr);
    found.push_back(
        {static_cast<QTAtom>(at), static_cast<QTAtomType>(word(at + 4)), static_cast<QTAtomID>(word(at + 8))});
    at += atomSize(at);
  }
  return found;
}

void AtomContainer::resize(const std::vector<size_t>& path, int64_t change) {
  for (size_t atom : path) setWord(atom, static_cast<uint32_t>(static_cast<int64_t>(atomSize(atom)) + change));
}

namespace {

// An ID no sibling of the type has: the next after the largest, or, when the largest is the
// largest an ID can be (a file may hold it), the smallest positive one free, of which there is
// always one since a parent holds fewer than 0xFFFF children.
QTAtomID UnusedId(const std::set<QTAtomID>& taken) {
  const QTAtomID largest = taken.empty() ? 0 : std::max<QTAtomID>(*taken.rbegin(), 0);
  if (largest < std::numeric_limits<QTAtomID>::max()) return largest + 1;
  QTAtomID id = 1;
  while (taken.count(id) != 0) ++id;
  return id;
}

}  // namespace

// Before the index-th child of that type (0: after every child); an ID of 0 gets one of
// its own.
QTAtom AtomContainer::insert(QTAtom parent, QTAtomType type, QTAtomID id, short index, const std::string& data) {
  const std::vector<size_t> path = pathTo(parent);
  const size_t atom = path.back();
  const std::vector<Child> siblings = children(parent);
  Check(!siblings.empty() || atomSize(atom) == kAtomHeader, invalidAtomErr);  // a leaf with data has no children
  Check(index >= 0 && childCount(atom) < 0xFFFF, invalidAtomIndexErr);
  Check(bytes_.size() + kAtomHeader + data.size() <= kLargestContainer, memFullErr);
  std::set<QTAtomID> taken;
  for (const Child& sibling : siblings) {
    if (sibling.type != type) continue;
    Check(id == 0 || sibling.id != id, duplicateAtomTypeAndIDErr);
    taken.insert(sibling.id);
  }
  if (id == 0) id = UnusedId(taken);
  size_t at = atom + atomSize(atom);
  short seen = 0;
  for (const Child& sibling : siblings) {
    if (index > 0 && sibling.type == type && ++seen == index) {
      at = static_cast<size_t>(sibling.atom);
      break;
    }
  }
  Check(index == 0 || seen == index || seen + 1 == index, invalidAtomIndexErr);
  const std::string inserted = AtomHeader(static_cast<uint32_t>(kAtomHeader + data.size()), type, id, 0) + data;
  bytes_.insert(at, inserted);
  resize(path, static_cast<int64_t>(inserted.size()));
  const uint16_t count = static_cast<uint16_t>(childCount(atom) + 1);
  bytes_[atom + 14] = static_cast<char>(count >> 8);
  bytes_[atom + 15] = static_cast<char>(count);
  return static_cast<QTAtom>(at);
}

size_t AtomContainer::dataOffset(QTAtom atom) const {
  Check(atom != kParentAtomIsContainer, invalidAtomErr);
  const size_t at = pathTo(atom).back();
  Check(static_cast<size_t>(atom) == at && childCount(at) == 0, invalidAtomErr);
  return at + kAtomHeader;
}

std::string AtomContainer::data(QTAtom atom) const {
  const size_t start = dataOffset(atom);
  return bytes_.substr(start, atomSize(static_cast<size_t>(atom)) - kAtomHeader);
}

void AtomContainer::setData(QTAtom atom, const std::string& data) {
  const size_t start = dataOffset(atom);
  const size_t old = atomSize(static_cast<size_t>(atom)) - kAtomHeader;
  Check(bytes_.size() - old + data.size() <= kLargestContainer, memFullErr);
  bytes_.replace(start, old, data);
  resize(pathTo(atom), static_cast<int64_t>(data.size()) - static_cast<int64_t>(old));
}

void AtomContainer::remove(QTAtom atom) {
  Check(atom != kParentAtomIsContainer, invalidAtomErr);
  std::vector<size_t> path = pathTo(atom);
  Check(static_cast<size_t>(atom) == path.back(), invalidAtomErr);
  const size_t size = atomSize(path.back());
  path.pop_back();
  const size_t parent = path.back();
  bytes_.erase(static_cast<size_t>(atom), size);
  resize(path, -static_cast<int64_t>(size));
  const uint16_t count = static_cast<uint16_t>(childCount(parent) - 1);
  bytes_[parent + 14] = static_cast<char>(count >> 8);
  bytes_[parent + 15] = static_cast<char>(count);
}

namespace {

AtomContainer ContainerOf(QTAtomContainer container) { return AtomContainer(BytesOf(container).copy()); }

}  // namespace

OSErr QTNewAtomContainer(QTAtomContainer* container) {
  Check(container != nullptr, paramErr);
  *container = nullptr;
  *container = NewHandleWith(AtomContainer().bytes());
  return noErr;
}

OSErr QTDisposeAtomContainer(QTAtomContainer container) {
  Check(IsLiveHandle(container), invalidAtomContainerErr);
  DisposeHandle(container);
  return noErr;
}

OSErr QTInsertChild(QTAtomContainer container, QTAtom parent, QTAtomType type, QTAtomID id, short index, long dataSize,
                    void* data, QTAtom* newAtom) {
  Check(type != 0 && id >= 0 && dataSize >= 0 && (data != nullptr || dataSize == 0), paramErr);
  AtomContainer atoms = ContainerOf(container);
  const QTAtom inserted =
      atoms.insert(parent, type, id, index, std::string(static_cast<const char*>(data), static_cast<size_t>(dataSize)));
  SetHandleBytes(container, atoms.bytes());
  if (newAtom != nullptr) *newAtom = inserted;
  return noErr;
}

QTAtom QTFindChildByIndex(QTAtomContainer container, QTAtom parent, QTAtomType type, short index, QTAtomID* id) {
  short seen = 0;
  for (const AtomContainer::Child& child : ContainerOf(container).children(parent)) {
    if ((type == 0 || child.type == type) && ++seen == index) {
      if (id != nullptr) *id = child.id;
      return child.atom;
    }
  }
  Fail(cannotFindAtomErr);
}

QTAtom QTFindChildByID(QTAtomContainer container, QTAtom parent, QTAtomType type, QTAtomID id, short* index) {
  short seen = 0;
  for (const AtomContainer::Child& child : ContainerOf(container).children(parent)) {
    if (child.type != type) continue;
    ++seen;
    if (child.id == id) {
      if (index != nullptr) *index = seen;
      return child.atom;
    }
  }
  Fail(cannotFindAtomErr);
}

short QTCountChildrenOfType(QTAtomContainer container, QTAtom parent, QTAtomType type) {
  short count = 0;
  for (const AtomContainer::Child& child : ContainerOf(container).children(parent)) {
    count += (type == 0 || child.type == type) ? 1 : 0;
  }
  return count;
}

// The data in place: valid until the container changes.
OSErr QTGetAtomDataPtr(QTAtomContainer container, QTAtom atom, long* dataSize, Ptr* atomData) {
  const AtomContainer atoms = ContainerOf(container);
  const size_t start = atoms.dataOffset(atom);
  if (dataSize != nullptr) *dataSize = static_cast<long>(atoms.data(atom).size());
  if (atomData != nullptr) *atomData = *container + start;
  return noErr;
}

OSErr QTCopyAtomDataToPtr(QTAtomContainer container, QTAtom atom, Boolean sizeOrLessOK, long size, void* target,
                          long* actualSize) {
  Check(size >= 0 && (target != nullptr || size == 0), paramErr);
  const std::string data = ContainerOf(container).data(atom);
  Check(data.size() == static_cast<size_t>(size) || (sizeOrLessOK != 0 && data.size() <= static_cast<size_t>(size)),
        paramErr);
  std::memcpy(target, data.data(), data.size());
  if (actualSize != nullptr) *actualSize = static_cast<long>(data.size());
  return noErr;
}

OSErr QTSetAtomData(QTAtomContainer container, QTAtom atom, long dataSize, void* data) {
  Check(dataSize >= 0 && (data != nullptr || dataSize == 0), paramErr);
  AtomContainer atoms = ContainerOf(container);
  atoms.setData(atom, std::string(static_cast<const char*>(data), static_cast<size_t>(dataSize)));
  SetHandleBytes(container, atoms.bytes());
  return noErr;
}

}  // namespace qtimpl
