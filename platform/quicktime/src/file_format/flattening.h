// Flattening: a movie written as one file that holds every sample it plays, as QuickTime's
// FlattenMovie writes one -- the file type, the media data, then the movie atom (or the
// movie atom first) -- with the samples copied from their sources chunk by chunk, never
// the whole movie in memory.
#pragma once

#include <qt/types.h>

#include <functional>
#include <memory>
#include <string>

#include "toolbox/model.h"

namespace qtimpl {

struct FlattenChoices {
  bool activeTracksOnly = false;  // only the enabled tracks
  bool interleave = true;         // the tracks' samples in half-second chunks, in time order
  bool movieFirst = false;        // the movie atom before the media data
};

// Told the fraction of the samples written so far (16.16, 0x10000 at the end); an answer
// other than noErr stops the writing with that result.
using FlattenProgress = std::function<OSErr(Fixed fractionDone)>;

// What a flattened file of the movie holds, planned from the movie once: writing it needs
// the movie no more, so that what QuickTime calls meanwhile may change or dispose of it.
// Planning fails with couldNotResolveDataRef for samples no source holds.
class FlattenedFile {
 public:
  FlattenedFile(MovieRecord& movie, const FlattenChoices& choices);
  ~FlattenedFile();
  FlattenedFile(const FlattenedFile&) = delete;
  FlattenedFile& operator=(const FlattenedFile&) = delete;

  // Writes it to `path`. The file appears there whole or not at all: a failure (a sample
  // that cannot be read, a full disk, the progress stopping it) leaves what was at `path`
  // as it was, and nothing beside it. Fails with couldNotResolveDataRef, dskFulErr,
  // permErr, ioErr or the progress's result.
  void writeTo(const std::string& path, const FlattenProgress& progress) const;

 private:
  struct Contents;
  std::unique_ptr<Contents> contents_;
};

}  // namespace qtimpl
