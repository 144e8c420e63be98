// The sockets library, started for as long as the host runs, as a REALbasic application
// starts it: plug-ins resolve host names without starting it themselves.
#pragma once

namespace rbhost {

class SocketsSession {
 public:
  SocketsSession();
  ~SocketsSession();
  SocketsSession(const SocketsSession&) = delete;
  SocketsSession& operator=(const SocketsSession&) = delete;

 private:
  bool started_ = false;
};

}  // namespace rbhost
