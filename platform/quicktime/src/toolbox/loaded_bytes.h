// The bytes of a file with stretches of them loaded into memory (LoadMovieIntoRam): a
// read that lies within a loaded stretch is served from memory, any other from the file.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "components/byte_source.h"

namespace qtimpl {

// Stretches of bytes: offset and count.
using Stretches = std::vector<std::pair<uint64_t, uint64_t>>;

class LoadedBytes : public ByteSource {
 public:
  explicit LoadedBytes(std::shared_ptr<ByteSource> source) : source_(std::move(source)) {}

  uint64_t size() const override { return source_->size(); }
  bool read(uint64_t offset, void* into, size_t count) const override;
  std::string path() const override { return source_->path(); }

  // Loads the stretches (in any order, overlapping or not); false when the file does not
  // hold them all, and then nothing more is loaded.
  bool load(Stretches stretches);
  // Lets go of every loaded stretch that overlaps one of these.
  void unload(const Stretches& stretches);
  uint64_t loadedBytes() const;

 private:
  std::shared_ptr<ByteSource> source_;
  std::map<uint64_t, std::string> loaded_;  // apart from each other, by offset
};

}  // namespace qtimpl
