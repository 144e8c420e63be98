#include "importers.h"

#include "library.h"

namespace qtimpl {

bool CanImport(const OpenedReference&) { return false; }

std::unique_ptr<MovieRecord> ImportMovie(const OpenedReference&) { Fail(noMovieFound); }

}  // namespace qtimpl
