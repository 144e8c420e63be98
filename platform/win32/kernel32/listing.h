// The entries a search finds: a folder's listing as NTFS gives it, or one entry by its path.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <windows.h>

#include "kernel32/attributes.h"

namespace win32 {

// Entries with the names the program sees, kept in one block of text so that a listing of
// many entries makes few allocations.
class Listing {
 public:
  struct Entry {
    EntryInfo info;
    std::size_t nameAt;  // where the name is in the block of text
    std::size_t nameLength;
  };

  Listing() = default;
  Listing(std::string names, std::vector<Entry> entries) : names_(std::move(names)), entries_(std::move(entries)) {}

  // Adds an entry, its name copied in.
  void add(std::string_view name, const EntryInfo& info);
  // Keeps the first `count` entries.
  void truncate(std::size_t count);

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  // Fills the record of entry `index`, its name cut at a whole character when it outgrows cFileName.
  void fill(std::size_t index, WIN32_FIND_DATAA& data) const;

 private:
  std::string names_;
  std::vector<Entry> entries_;
};

// Lists the entries of the native `folder` whose names match `pattern` (a Windows pattern,
// where "*" and "?" are wildcards): "." and ".." first, then the others in name order, as
// NTFS lists them. ERROR_SUCCESS, ERROR_FILE_NOT_FOUND when none matches, or the error that
// stopped the listing.
DWORD listFolder(const std::string& folder, const std::string& pattern, Listing& listing);

}  // namespace win32
