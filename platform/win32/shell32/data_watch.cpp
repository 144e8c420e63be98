#include "shell32/data_watch.h"

#include <sys/inotify.h>

#include <cerrno>
#include <unordered_set>

#include "common/shared_state.h"
#include "common/unique_fd.h"

namespace win32::shell {

namespace {

// Every change to what a folder holds or to a file's bytes, names and attributes.
constexpr uint32_t kChanges = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO | IN_CREATE |
                              IN_DELETE | IN_DELETE_SELF | IN_MOVE_SELF;

std::string folderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// One notification queue for the process: closing one takes the kernel milliseconds, so
// watches stay when the generation moves on and are only asked for again.
struct Watches {
  UniqueFd notifications;                   // the kernel's queue of changes to what is watched
  std::unordered_set<std::string> watched;  // the paths asked for in this generation
  bool blind = false;                       // a watch could not be set
  uint64_t generation = 0;

  void moveOn() {
    ++generation;
    watched.clear();
    blind = false;
  }

  // True when changes were queued (or the queue cannot be read), which are taken off it.
  bool changesQueued() {
    alignas(inotify_event) char events[4096];
    bool changed = false;
    for (;;) {
      const ssize_t got = read(notifications.get(), events, sizeof events);
      if (got > 0) {
        changed = true;
        continue;
      }
      return changed || got == 0 || errno != EAGAIN;
    }
  }

  // Watches the path, or the nearest folder above it that is there; false when no watch can be set (the kernel's
  // limit of watches reached, say).
  bool add(std::string path) {
    while (inotify_add_watch(notifications.get(), path.c_str(), kChanges) < 0) {
      if ((errno != ENOENT && errno != ENOTDIR && errno != EACCES) || path == "/" || path == ".") return false;
      path = folderOf(path);
    }
    return true;
  }
};

// A test starts with nothing kept of an earlier one's files.
const SharedState<Watches> watches([](Watches& state) { state.moveOn(); });

}  // namespace

uint64_t dataGeneration() {
  const auto state = watches.lock();
  if (!state->notifications) state->notifications.reset(inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
  if (state->blind || !state->notifications || state->changesQueued()) state->moveOn();
  return state->generation;
}

void watchData(const std::string& path) {
  const auto state = watches.lock();
  if (!state->notifications) state->blind = true;
  if (state->blind) return;
  for (const std::string& place : {path, folderOf(path)}) {
    if (state->watched.count(place) != 0) continue;
    if (!state->add(place)) {
      state->blind = true;
      return;
    }
    state->watched.insert(place);
  }
}

}  // namespace win32::shell
