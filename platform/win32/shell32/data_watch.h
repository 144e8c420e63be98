// What the shell keeps of the desktop's data files between calls (its MIME database, its icon
// themes, the icons it decoded) holds while none of the files and folders it was read from
// changed. The kernel tells of each change to a watched file or folder as it is made
// (inotify), so that the call after a change sees it, however soon it comes.
#pragma once

#include <cstdint>
#include <string>

namespace win32::shell {

// The number of the data files' present state: it moves on when something watched changed
// since the last call, and at each call while changes cannot be watched, so that nothing
// kept is then trusted. What was read while it had a value holds while it keeps it.
uint64_t dataGeneration();

// Watches a file or folder about to be read, and the folder it is in; for a missing one, the
// nearest folder above it that is there, where it would appear.
void watchData(const std::string& path);

}  // namespace win32::shell
