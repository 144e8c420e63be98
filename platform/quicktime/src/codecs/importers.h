// Movie importers: files QuickTime imports rather than opens become movies whose tracks
// refer to the file's own samples.
#pragma once

#include <memory>

#include "components/data_handlers.h"
#include "toolbox/model.h"

namespace qtimpl {

// The subtype of the movie importer that takes the data ('WAVE', 'MP3 ', 'mpg4', 'MooV'
// for a movie file, ...), 0 for none; its name and MIME type help to tell.
OSType ImportedFormatOf(const OpenedReference& data);
// The imported movie; fails with noMovieFound when no importer takes the data.
std::unique_ptr<MovieRecord> ImportMovie(const OpenedReference& data);

std::unique_ptr<ComponentObject> OpenGraphicsImporter(const ComponentEntry& entry);

}  // namespace qtimpl
