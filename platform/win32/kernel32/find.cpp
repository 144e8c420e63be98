// FindFirstFileA / FindNextFileA / FindClose over the Linux file system. A search reads its
// whole listing when it starts, so it finishes even when the folder changes meanwhile.
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <win32_seam/system.h>

#include "common/errors.h"
#include "common/fault_points.h"
#include "common/handles.h"
#include "common/paths.h"
#include "common/shared_state.h"
#include "kernel32/listing.h"

namespace {

struct ListingControl {
  std::string lastPattern;
};

const win32::SharedState<ListingControl> listingControl;

void recordPattern(LPCSTR pattern) {
  listingControl.lock()->lastPattern = pattern;
}

// The folder a search lists or looks in, as failure points name it.
std::string searchedFolder(LPCSTR pattern) {
  return *pattern == 0 ? std::string() : win32::comparableFolder(win32::splitWindowsPath(pattern).folder);
}

class Search : public win32::HandleObject {
 public:
  static constexpr win32::HandleKind kind = win32::HandleKind::Find;

  // `endError` is the error of the FindNextFileA call after the last entry.
  Search(win32::Listing listing, DWORD endError)
      : HandleObject(kind), listing_(std::move(listing)), endError_(endError) {}

  // Fills the record with the next entry; false after the last one. Threads searching with
  // the same handle each take an entry of their own.
  bool next(WIN32_FIND_DATAA& data) {
    std::size_t index = next_.load(std::memory_order_relaxed);
    do {
      if (index == listing_.size()) return false;
    } while (!next_.compare_exchange_weak(index, index + 1, std::memory_order_relaxed));
    listing_.fill(index, data);
    return true;
  }
  DWORD endError() const { return endError_; }

 private:
  const win32::Listing listing_;
  const DWORD endError_;
  std::atomic<std::size_t> next_{0};
};

bool hasWildcards(std::string_view part) { return part.find_first_of("*?") != std::string_view::npos; }

// The entries a search of `path` gives, and the error that ends it. A listing a test broke
// off keeps part of its entries and then ends with the test's error; one left without any
// fails with it.
DWORD findEntries(std::string_view path, const std::optional<substitute::Failure>& broken, win32::Listing& listing,
                  DWORD& endError) {
  endError = ERROR_NO_MORE_FILES;
  if (path.empty()) return ERROR_PATH_NOT_FOUND;
  const win32::PathParts parts = win32::splitWindowsPath(path);
  if (parts.last.empty()) return ERROR_FILE_NOT_FOUND;
  if (hasWildcards(parts.last)) {
    const DWORD error = win32::listFolder(parts.folder, parts.last, listing);
    if (error != ERROR_SUCCESS) return error;
    if (broken) {
      listing.truncate(broken->partOf(listing.size()));
      if (listing.size() == 0) return static_cast<DWORD>(broken->error);
      endError = static_cast<DWORD>(broken->error);
    }
    return ERROR_SUCCESS;
  }

  const std::string native = win32::nativePath(path);
  win32::EntryInfo info;
  if (const int error = win32::describeEntry(native, info)) return win32::lookupError(error, native);
  listing.add(win32::windowsName(win32::entryName(native)), info);
  return ERROR_SUCCESS;
}

}  // namespace

namespace win32::seam {

std::string lastFindPattern() {
  return listingControl.lock()->lastPattern;
}

}  // namespace win32::seam

extern "C" {

HANDLE WINAPI FindFirstFileA(LPCSTR lpFileName, LPWIN32_FIND_DATAA lpFindFileData) {
  return win32::guarded(INVALID_HANDLE_VALUE, [&]() -> HANDLE {
    if (lpFileName == nullptr || lpFindFileData == nullptr) {
      return win32::fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
    }
    recordPattern(lpFileName);
    const std::optional<substitute::Failure> failure =
        win32::failureOf(win32::Failable::FindFirstFileA, [&] { return searchedFolder(lpFileName); });
    if (failure && !failure->variant) return win32::fail(static_cast<DWORD>(failure->error), INVALID_HANDLE_VALUE);
    win32::Listing listing;
    DWORD endError = ERROR_NO_MORE_FILES;
    if (const DWORD error = findEntries(lpFileName, failure, listing, endError)) {
      return win32::fail(error, INVALID_HANDLE_VALUE);
    }
    auto search = std::make_shared<Search>(std::move(listing), endError);
    search->next(*lpFindFileData);
    return win32::addHandle(std::move(search));
  });
}

BOOL WINAPI FindNextFileA(HANDLE hFindFile, LPWIN32_FIND_DATAA lpFindFileData) {
  const std::shared_ptr<Search> search = win32::handleObject<Search>(hFindFile);
  if (!search) return win32::fail(ERROR_INVALID_HANDLE, FALSE);
  if (lpFindFileData == nullptr) return win32::fail(ERROR_INVALID_PARAMETER, FALSE);
  if (win32::failsNow(win32::Failable::FindNextFileA)) return FALSE;
  if (!search->next(*lpFindFileData)) return win32::fail(search->endError(), FALSE);
  return TRUE;
}

BOOL WINAPI FindClose(HANDLE hFindFile) {
  if (!win32::closeHandle(hFindFile, {win32::HandleKind::Find})) return win32::fail(ERROR_INVALID_HANDLE, FALSE);
  return TRUE;
}

}  // extern "C"
