/*
 * Keeps a process-wide table of opens per file, keyed by device and inode, so different names of
 * one file meet in the same entry. acquireShare checks a new open against those in the table and
 * adds it under a fresh id; the lease it returns removes that id when destroyed. One mutex guards
 * both steps.
 */
#include "kernel32/share_modes.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

#include "common/process_wide.h"

namespace {

struct Open {
  unsigned long id;
  DWORD access;
  DWORD shareMode;
};

struct ShareTable {
  std::mutex mutex;
  std::map<win32::FileIdentity, std::vector<Open>> opens;
  // Starts at 1 because id 0 marks a lease that claims nothing.
  unsigned long nextId = 1;
};

ShareTable& table() { return win32::processWide<ShareTable>(); }

// Whether an access is allowed by a share mode: reading needs FILE_SHARE_READ, writing
// FILE_SHARE_WRITE.
bool allows(DWORD shareMode, DWORD access) {
  if ((access & GENERIC_READ) && !(shareMode & FILE_SHARE_READ)) return false;
  if ((access & GENERIC_WRITE) && !(shareMode & FILE_SHARE_WRITE)) return false;
  return true;
}

}  // namespace

namespace win32 {

ShareLease::~ShareLease() {
  // Also true of a lease that was moved from, so only the last holder removes the open.
  if (id_ == 0) return;
  ShareTable& shares = table();
  std::lock_guard lock(shares.mutex);
  const auto found = shares.opens.find(file_);
  if (found == shares.opens.end()) return;
  std::vector<Open>& opens = found->second;
  opens.erase(std::remove_if(opens.begin(), opens.end(), [this](const Open& open) { return open.id == id_; }),
              opens.end());
  if (opens.empty()) shares.opens.erase(found);
}

std::optional<ShareLease> acquireShare(FileIdentity file, DWORD access, DWORD shareMode) {
  // An open that neither reads nor writes takes no part in sharing.
  if (!(access & (GENERIC_READ | GENERIC_WRITE))) return ShareLease(file, 0);
  ShareTable& shares = table();
  std::lock_guard lock(shares.mutex);
  std::vector<Open>& opens = shares.opens[file];
  for (const Open& open : opens) {
    // Checked both ways: a reader sharing only FILE_SHARE_READ blocks a later writer, and a new
    // open sharing only that fails while a writer is there.
    if (!allows(open.shareMode, access) || !allows(shareMode, open.access)) return std::nullopt;
  }
  const unsigned long id = shares.nextId++;
  opens.push_back({id, access, shareMode});
  return ShareLease(file, id);
}

}  // namespace win32
