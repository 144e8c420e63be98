// QuickTime's atom containers, in their own format: a 12-byte header (10 reserved bytes
// and a lock count), then the root atom 'sean' (ID 1). Each atom has a 20-byte header,
// big-endian: size, type, ID, 2 reserved bytes, its child count, 4 reserved bytes; then
// its children, or its data when it has none. An atom is named by its offset in the
// container; kParentAtomIsContainer (0) names the root.
#pragma once

#include <qt/types.h>

#include <string>
#include <vector>

namespace qtimpl {

class AtomContainer {
 public:
  AtomContainer();
  // The bytes of a container; fails with invalidAtomContainerErr when they are none.
  explicit AtomContainer(std::string bytes);
  const std::string& bytes() const { return bytes_; }
  // Fails with invalidAtomErr unless every atom lies inside its parent and the children of
  // each atom that has any fill it exactly, the root's included (a root holds no data).
  void checkWhole() const;

  struct Child {
    QTAtom atom;
    QTAtomType type;
    QTAtomID id;
  };
  // The children of an atom; fails with invalidAtomErr when it is no atom of the container.
  std::vector<Child> children(QTAtom parent) const;
  QTAtom insert(QTAtom parent, QTAtomType type, QTAtomID id, short index, const std::string& data);
  std::string data(QTAtom atom) const;           // a leaf's data
  size_t dataOffset(QTAtom atom) const;          // where it starts in the bytes
  void setData(QTAtom atom, const std::string& data);
  void remove(QTAtom atom);

 private:
  uint32_t word(size_t at) const;
  void setWord(size_t at, uint32_t value);
  size_t atomSize(size_t at) const { return word(at); }
  uint16_t childCount(size_t at) const;
  // The atoms from the root to `atom`, checking each on the way; fails with invalidAtomErr.
  std::vector<size_t> pathTo(QTAtom atom) const;
  void resize(const std::vector<size_t>& path, int64_t change);

  std::string bytes_;
};

}  // namespace qtimpl
