// Objects QuickTime hands out as opaque references (movies, tracks, components, ...): each
// kind has a table from reference to object. References come from one counter for every
// kind and are not reused while it lasts, so a stale reference, or one of another kind,
// is recognised instead of reaching some other object; once the counter comes round, a
// table skips the references its living objects still hold.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <substitute/process_wide.h>

namespace qtimpl {

uintptr_t NewReference();

template <class Object>
class ObjectTable {
 public:
  template <class Reference>
  Reference add(std::unique_ptr<Object> object) {
    uintptr_t reference = NewReference();
    while (objects_.count(reference) != 0) reference = NewReference();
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

  // The references, in the order they were handed out.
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
