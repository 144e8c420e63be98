// Test controls shared by every part: resets, and the references of the object tables.
#include "seam_parts.h"

#include "objects.h"
#include "resets.h"

namespace qtimpl {

namespace {

constexpr uintptr_t kFirstReference = 0x51000010;
constexpr uintptr_t kPastLastReference = 0x5F000000;
uintptr_t gNextReference = kFirstReference;

}  // namespace

// Far from small integers a program might confuse them with.
uintptr_t NewReference() {
  const uintptr_t reference = gNextReference;
  gNextReference += 0x10;
  if (gNextReference >= kPastLastReference) gNextReference = kFirstReference;
  return reference;
}

}  // namespace qtimpl

namespace qtseam {

void comeRoundReferences() { qtimpl::gNextReference = qtimpl::kFirstReference; }

void reset() { substitute::ResetRegistry<qtimpl::Parts>::resetAll(); }

}  // namespace qtseam
