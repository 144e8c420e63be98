/*
 * Blocks SIGPIPE for the calling thread only, writes, takes the signal that write raised, and
 * restores the mask.
 */
#include "kernel32/pipe_writes.h"

#include <pthread.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

namespace win32::kernel32 {

ssize_t writeWithoutPipeSignal(int fd, const void* bytes, std::size_t count) {
  sigset_t pipeSignal;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  sigset_t previous;
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
  sigset_t pending;
  sigpending(&pending);
  const bool waitingBefore = sigismember(&pending, SIGPIPE) == 1;

  const ssize_t written = write(fd, bytes, count);
  const int error = errno;
  // Pending SIGPIPEs do not queue up, so taking one here could swallow the one that was waiting
  // before.
  if (written < 0 && error == EPIPE && !waitingBefore) {
    const timespec noWait{0, 0};
    while (sigtimedwait(&pipeSignal, nullptr, &noWait) < 0 && errno == EINTR) {
    }
  }

  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  // The calls since write may have changed errno.
  errno = error;
  return written;
}

}  // namespace win32::kernel32
