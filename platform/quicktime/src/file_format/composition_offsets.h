// Composition offsets in movie files: the 'ctts' atom of a sample table and, when an offset
// is negative, the 'cslg' atom beside it. Reading is in atom_reading.h.
#pragma once

#include "file_format/atom_bytes.h"
#include "toolbox/sample_table.h"

namespace qtimpl {

// Nothing for a table without composition offsets.
void CompositionOffsetAtoms(AtomBuilder& out, const SampleTable& table);

}  // namespace qtimpl
