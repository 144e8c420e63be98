// Data references of media: where their samples are.
#include "library.h"
#include "model.h"

namespace qtimpl {

// A reference without data stands for the movie's own file or memory.
std::shared_ptr<ByteSource> ResolveDataReference(const MediaRecord& media, const DataReference& reference) {
  if (reference.data.empty() && media.track != nullptr && media.track->movie != nullptr) {
    return media.track->movie->defaultSource;
  }
  return nullptr;
}

}  // namespace qtimpl
