/*
 * Starts Winsock 1.1 on construction and undoes only a start that succeeded.
 */
#include "sockets.h"

#include <winsock.h>

namespace rbhost {

SocketsSession::SocketsSession() {
  WSADATA data;
  started_ = WSAStartup(MAKEWORD(1, 1), &data) == 0;
}

SocketsSession::~SocketsSession() {
  if (started_) WSACleanup();
}

}  // namespace rbhost
