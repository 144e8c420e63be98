// Movie importers: files QuickTime imports rather than opens become movies whose tracks
// refer to the file's own samples. Graphics importers read pictures. A build offers the
// importers its codecs can serve; without FFmpeg's libraries it has none but the movie
// file's own, and answers for any other format as for data no importer takes.
#pragma once

#include <memory>
#include <vector>

#include "components/data_handlers.h"
#include "toolbox/model.h"

namespace qtimpl {

// The subtype of the movie importer that takes the data ('WAVE', 'MP3 ', 'mpg4', 'MooV'
// for a movie file, ...), 0 for none; its name and MIME type help to tell.
OSType ImportedFormatOf(const OpenedReference& data);
// The imported movie; fails with noMovieFound when no importer takes the data.
std::unique_ptr<MovieRecord> ImportMovie(const OpenedReference& data);

std::unique_ptr<ComponentObject> OpenGraphicsImporter(const ComponentEntry& entry);

// An importer component the codecs serve, in the order the component table lists them.
struct ImporterComponent {
  OSType subtype;
  const char* name;
};
// The movie importers of the formats imported (the movie file's 'MooV' is not one of them).
std::vector<ImporterComponent> MovieImporterComponents();
// The graphics importers, one per picture format read.
std::vector<ImporterComponent> GraphicsImporterComponents();

}  // namespace qtimpl
