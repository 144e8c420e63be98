// User data lists as movie files store them: a 'udta' atom whose children are the items,
// each an atom of the item's type holding its bytes.
#include "file_format/atom_bytes.h"
#include "file_format/atoms.h"

namespace qtimpl {

std::string UserDataAtomBytes(const UserDataList& list) {
  AtomBuilder out;
  const size_t udta = out.begin(FOUR_CHAR_CODE("udta"));
  for (const UserDataList::Item& item : list.items) {
    const size_t atom = out.begin(item.type);
    out.bytes(item.data);
    out.end(atom);
  }
  out.end(udta);
  return std::move(out.out);
}

// A 32-bit 0 in place of an item's size, as older files write, ends the items, and so do
// the last few bytes when there are too few of them for an atom's header.
void ReadUserDataItems(const std::string& payload, UserDataList& list, OSErr malformed) {
  PayloadReader in(payload);
  while (in.remaining() >= 8) {
    const uint32_t size = in.u32();
    const OSType type = in.u32();
    if (size == 0 && type == 0) break;
    Check(size >= 8 && size - 8 <= in.remaining(), malformed);
    list.items.push_back({type, in.bytes(size - 8)});
  }
}

}  // namespace qtimpl
