// Objects QuickTime hands out as opaque references (movies, tracks, components, ...): each
// kind has a table from reference to object. References come from one counter for every
// kind and are not reused while it lasts, so a stale reference, or one of another kind,
// is recognised instead of reaching some other object; once the counter comes round, a
// table skips the references its living objects still hold (and those of the tables it is
// told of: the movie toolbox's skip each other's, so that kinds stay apart).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <substitute/process_wide.h>

namespace qtimpl {

uintptr_t NewReference();

// A new reference that no live entry of the tables holds (anything with count(reference)):
// once the counter has come round, the references living objects still hold are passed over.
template <class... Tables>
uintptr_t UnusedReference(const Tables&... live) {
  uintptr_t reference = NewReference();
  while (((live.count(reference) != 0) || ...)) reference = NewReference();
  return reference;
}

template <class Object>
class ObjectTable {
 public:
  // The object under a reference no entry of this table, nor of the `others`, holds.
  template <class Reference, class... Tables>
  Reference add(std::unique_ptr<Object> object, const Tables&... others) {
    const uintptr_t reference = UnusedReference(objects_, others...);
    objects_.emplace(reference, std::move(object));
    return reinterpret_cast<Reference>(reference);
  }

  Object* find(const void* reference) const {
    const auto found = objects_.find(reinterpret_cast<uintptr_t>(reference));
    return found == objects_.end() ? nullptr : found->second.get();
  }

  std::unique_ptr<Object> remove(const void* reference) {
    const auto found = objects_.find(reinterpret_cast<uintptr_t>(reference));
    if (found == objects_.end()) return nullptr;
    std::unique_ptr<Object> object = std::move(found->second);
    objects_.erase(found);
    return object;
  }

  size_t size() const { return objects_.size(); }
  size_t count(uintptr_t reference) const { return objects_.count(reference); }

  // The references, in ascending order (which is not the order they were handed out in
  // once the counter has come round).
  template <class Reference>
  std::vector<Reference> references() const {
    std::vector<Reference> all;
    for (const auto& entry : objects_) all.push_back(reinterpret_cast<Reference>(entry.first));
    return all;
  }

 private:
  std::map<uintptr_t, std::unique_ptr<Object>> objects_;
};

using substitute::processWide;

}  // namespace qtimpl
