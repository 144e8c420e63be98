// Composition offsets as movie files keep them: 'ctts' holds runs of samples of equal
// offset, version 1 when an offset is negative; its offsets are signed in either version,
// as writers put negative ones into version 0 too. 'cslg' sums up what the table gives
// (the least and greatest offsets, the shift that makes every display time at least its
// decode time, the first and last display times) for readers that want them without
// walking the table; reading passes it by, as the tables say it all.
#include <limits>

#include "file_format/atom_reading.h"
#include "file_format/composition_offsets.h"
#include "library.h"

namespace qtimpl {

void ReadCompositionOffsets(Context& context, const Atom& atom) {
  const std::string bytes = Load(context, atom);
  PayloadReader in(bytes);
  VersionAndFlags(in);
  const uint32_t count = in.entryCount(8);
  auto& offsets = context.media->samples.compositionOffsets;
  offsets.clear();
  offsets.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t samples = in.u32();
    const auto offset = static_cast<int32_t>(in.u32());
    offsets.push_back({samples, offset});
  }
}

void CompositionOffsetAtoms(AtomBuilder& out, const SampleTable& table) {
  if (table.compositionOffsets.empty()) return;
  int64_t least = std::numeric_limits<int32_t>::max();
  int64_t greatest = std::numeric_limits<int32_t>::min();
  for (const OffsetRun& run : table.compositionOffsets) {
    if (run.count == 0) continue;
    least = std::min<int64_t>(least, run.offset);
    greatest = std::max<int64_t>(greatest, run.offset);
  }
  const bool negative = least < 0;
  const size_t ctts = out.begin(FOUR_CHAR_CODE("ctts"));
  out.u32(negative ? 1u << 24 : 0u);
  out.u32(static_cast<uint32_t>(table.compositionOffsets.size()));
  for (const OffsetRun& run : table.compositionOffsets) {
    out.u32(run.count);
    out.u32(static_cast<uint32_t>(run.offset));
  }
  out.end(ctts);
  if (!negative) return;
  const int64_t values[] = {-least, least, greatest, table.displayStart(), table.displayEnd()};
  bool wide = false;
  for (int64_t value : values) {
    wide = wide || value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max();
  }
  const size_t cslg = out.begin(FOUR_CHAR_CODE("cslg"));
  out.u32(wide ? 1u << 24 : 0u);
  for (int64_t value : values) wide ? out.u64(static_cast<uint64_t>(value)) : out.u32(static_cast<uint32_t>(value));
  out.end(cslg);
}

}  // namespace qtimpl
