#include "toolbox/loaded_bytes.h"

#include <algorithm>
#include <cstring>

namespace qtimpl {

namespace {

// In order, with overlapping and adjacent stretches joined.
Stretches Joined(Stretches stretches) {
  std::sort(stretches.begin(), stretches.end());
  Stretches joined;
  for (const auto& [offset, count] : stretches) {
    if (count == 0) continue;
    if (!joined.empty() && offset <= joined.back().first + joined.back().second) {
      auto& last = joined.back();
      last.second = std::max(last.second, offset + count - last.first);
    } else {
      joined.emplace_back(offset, count);
    }
  }
  return joined;
}

}  // namespace

bool LoadedBytes::read(uint64_t offset, void* into, size_t count) const {
  auto after = loaded_.upper_bound(offset);
  if (after != loaded_.begin()) {
    const auto& [start, bytes] = *std::prev(after);
    if (offset - start <= bytes.size() && count <= bytes.size() - (offset - start)) {
      std::memcpy(into, bytes.data() + (offset - start), count);
      return true;
    }
  }
  return source_->read(offset, into, count);
}

// Each new stretch takes in the loaded ones it meets, read again with it as one; those it
// leaves as they were are kept as they are.
bool LoadedBytes::load(Stretches stretches) {
  for (const auto& [offset, bytes] : loaded_) stretches.emplace_back(offset, bytes.size());
  std::map<uint64_t, std::string> fresh;
  std::vector<uint64_t> kept;
  for (const auto& [offset, count] : Joined(std::move(stretches))) {
    const auto same = loaded_.find(offset);
    if (same != loaded_.end() && same->second.size() == count) {
      kept.push_back(offset);
      continue;
    }
    std::string bytes(count, '\0');
    if (!read(offset, bytes.data(), bytes.size())) return false;
    fresh.emplace(offset, std::move(bytes));
  }
  for (uint64_t offset : kept) fresh.insert(loaded_.extract(offset));
  loaded_.swap(fresh);
  return true;
}

void LoadedBytes::unload(const Stretches& stretches) {
  for (auto it = loaded_.begin(); it != loaded_.end();) {
    const uint64_t start = it->first;
    const uint64_t end = start + it->second.size();
    const bool overlaps = std::any_of(stretches.begin(), stretches.end(), [&](const auto& stretch) {
      return stretch.first < end && start < stretch.first + stretch.second;
    });
    it = overlaps ? loaded_.erase(it) : std::next(it);
  }
}

uint64_t LoadedBytes::loadedBytes() const {
  uint64_t total = 0;
  for (const auto& entry : loaded_) total += entry.second.size();
  return total;
}

}  // namespace qtimpl
