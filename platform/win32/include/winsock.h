// The Windows sockets subset (WSOCK32): starting the library and resolving host names.
#pragma once

#include <stddef.h>

#include "win32/types.h"

#define WSAAPI WINAPI

#define AF_INET 2

#define WSADESCRIPTION_LEN 256
#define WSASYS_STATUS_LEN 128

typedef struct WSAData {
  WORD wVersion;
  WORD wHighVersion;
  char szDescription[WSADESCRIPTION_LEN + 1];
  char szSystemStatus[WSASYS_STATUS_LEN + 1];
  unsigned short iMaxSockets;
  unsigned short iMaxUdpDg;
  char* lpVendorInfo;
} WSADATA, *LPWSADATA;

// A host entry as the sockets library hands it out: owned by the library, valid until
// the thread's next look-up. Both lists end with a null pointer.
struct hostent {
  char* h_name;
  char** h_aliases;
  short h_addrtype;
  short h_length;
  char** h_addr_list;
};
#define h_addr h_addr_list[0]

static_assert(sizeof(WSADATA) == 400, "WSADATA layout");
static_assert(offsetof(WSADATA, iMaxSockets) == 390 && offsetof(WSADATA, lpVendorInfo) == 396, "WSADATA layout");
static_assert(sizeof(hostent) == 16 && offsetof(hostent, h_addrtype) == 8 && offsetof(hostent, h_addr_list) == 12,
              "hostent layout");

#define SOCKET_ERROR (-1)

#define WSABASEERR 10000
#define WSAEFAULT (WSABASEERR + 14)
#define WSAEINVAL (WSABASEERR + 22)
#define WSAEAFNOSUPPORT (WSABASEERR + 47)
#define WSAENOBUFS (WSABASEERR + 55)
#define WSAVERNOTSUPPORTED (WSABASEERR + 92)
#define WSANOTINITIALISED (WSABASEERR + 93)
#define WSAHOST_NOT_FOUND (WSABASEERR + 1001)
#define WSATRY_AGAIN (WSABASEERR + 1002)
#define WSANO_RECOVERY (WSABASEERR + 1003)
#define WSANO_DATA (WSABASEERR + 1004)

// The C library of Linux has look-up functions of the same names with another record
// layout; these are bound under symbol names of their own, so that a program always
// reaches the Windows ones.
extern "C" {
WINBASEAPI int WSAAPI WSAStartup(WORD wVersionRequested, LPWSADATA lpWSAData);
WINBASEAPI int WSAAPI WSACleanup(void);
WINBASEAPI int WSAAPI WSAGetLastError(void);
WINBASEAPI void WSAAPI WSASetLastError(int iError);
WINBASEAPI struct hostent* WSAAPI gethostbyname(const char* name) __asm__("wsock32_gethostbyname");
WINBASEAPI struct hostent* WSAAPI gethostbyaddr(const char* addr, int len, int type) __asm__("wsock32_gethostbyaddr");
}  // extern "C"
