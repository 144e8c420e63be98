// The Sound Manager's status: a processor with room for every channel, none of them open
// here, so nothing loads it.
#include <algorithm>
#include <cstring>

#include "library.h"

namespace qtimpl {

// As many bytes of the record as the caller gives room for, at most the whole record.
OSErr SndManagerStatus(short length, SMStatus* status) {
  Check(status != nullptr && length >= 0, paramErr);
  const SMStatus state{100, 0, 0};
  std::memcpy(status, &state, std::min<size_t>(static_cast<size_t>(length), sizeof state));
  return noErr;
}

}  // namespace qtimpl
