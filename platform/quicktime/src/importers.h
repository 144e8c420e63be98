// Movie importers: files QuickTime imports rather than opens become movies whose tracks
// refer to the file's own samples.
#pragma once

#include <memory>

#include "data_handlers.h"
#include "model.h"

namespace qtimpl {

// Whether an importer takes the data (its name and MIME type help to tell).
bool CanImport(const OpenedReference& data);
// The imported movie; fails with noMovieFound when no importer takes the data.
std::unique_ptr<MovieRecord> ImportMovie(const OpenedReference& data);

}  // namespace qtimpl
