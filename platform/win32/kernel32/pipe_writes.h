// Writes to pipes and sockets as Windows makes them: a reader that has gone fails the
// write, it does not end the process.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace win32::kernel32 {

// write(2) with SIGPIPE held back: a write to a pipe or socket whose reading end is closed
// answers -1 with errno EPIPE, and the signal it raised is taken so that nothing delivers
// it later. A SIGPIPE that was waiting before the call is left waiting.
ssize_t writeWithoutPipeSignal(int fd, const void* bytes, std::size_t count);

}  // namespace win32::kernel32
