// Control of the Win32 substitute for tests: puts simulated parts into chosen states, fails
// chosen calls and reports counts for leak checks. A library of its own, which the system
// libraries do not export; plug-in code never includes this header.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <substitute/fault_point.h>

#include "win32/types.h"
#include "win32/winreg.h"

namespace win32test {

// Everything back to its defaults: real tick clock, no injected failures, every export
// restored, no recorded find pattern. Live memory blocks and handles are left alone.
void reset();

// Tick clock. While the virtual clock is on, GetTickCount answers virtual time and Sleep
// advances it instead of sleeping.
void useVirtualClock(DWORD startMs);
void useRealClock();
void advanceClock(DWORD ms);
// While the virtual clock is on, every GetTickCount call answers the virtual time and then
// advances it by stepMs (0: no step).
void setClockAutoStep(DWORD stepMs);

// The pattern of the last FindFirstFileA call, exactly as it was passed.
std::string lastFindPattern();

// Failure points. Every failable call of the substitute is a point of faultPoints(): its
// library (kernel32, user32, gdi32, shell32, advapi32, wsock32, winmm, comctl32, or display
// for the display driver's calls that user32 and gdi32 share), its name, the error it
// usually fails with and its variant, if it has one. GlobalAlloc stands for both calls that
// allocate from the global heap, GlobalAlloc and GlobalReAlloc. A failed call answers as
// Windows answers that failure, with the failure's error as its last error or, for the
// calls that answer a code (the registry's, the mixer's, ChangeDisplaySettingsA), as that
// code; 0 is the point's usual error. A CloseHandle made to fail still closes the handle, as
// a close whose final flush failed does, and a ReleaseDC still releases the context. The
// variants go part of the way (Failure::extent, else half): WriteFile's "short write"
// writes that much of what it is given and reports success with that count, as a disk that
// fills part-way does; FindFirstFileA's "broken listing" gives that much of a folder's
// listing, then FindNextFileA fails with the error (FindFirstFileA itself when none is
// left). Naming a call that is no point, or a variant of a point without one, throws
// std::invalid_argument.
using substitute::Failure;
using substitute::FaultPoint;
using substitute::Variant;
std::vector<FaultPoint> faultPoints();
// The n-th call of `point` from now fails; several calls may be armed. n = 0 takes back
// every arming of the point.
void failCall(const std::string& point, unsigned n, const Failure& failure = {});
// Every call of `point` from now fails, until failCall(point, 0) or reset; with a folder
// (a native path), every call on that folder (FindFirstFileA on a pattern inside it).
void failEveryCall(const std::string& point, const Failure& failure = {}, const std::string& folder = {});
// The n-th call from now of any point of `kind` fails: "" any point, else a library or a
// variant (whose points then fail with it); 0 takes it back.
void failAnyCall(unsigned n, const Failure& failure = {}, const std::string& kind = {});
unsigned failableCalls();                      // calls of any point since the last failAnyCall or reset
unsigned callsOf(const std::string& point);    // calls of one point since reset
bool callFailed();                             // the failure failAnyCall armed has happened
std::string failedCall();                      // the point it happened at ("" before)
bool failurePending(const std::string& point); // a call failCall armed is still to fail

// Leak checks.
std::size_t liveGlobalBlocks();
std::size_t openHandles();

// Take an export out of a system library's table, or put it back. The library is named as
// LoadLibraryA accepts it ("KERNEL32", "kernel32.dll"). False when there is no such
// library or export.
bool removeExport(const std::string& library, const std::string& name);
// The names every system library exports, each once, in name order.
std::vector<std::string> systemExports();
bool restoreExport(const std::string& library, const std::string& name);

// Registry. It starts with (and reset() restores) the QuickTime installation key,
// HKEY_LOCAL_MACHINE\Software\Apple Computer, Inc.\QuickTime, whose "QTSysDir" is
// quickTimeFolder(), the folder of the built QuickTime library. Keys are named from the
// root as RegOpenKeyExA names them; setting a value makes the keys on its way.
void setRegistryString(HKEY root, const std::string& key, const std::string& name, const std::string& value);
void deleteRegistryValue(HKEY root, const std::string& key, const std::string& name);
void deleteRegistryKey(HKEY root, const std::string& key);  // and every key below it
std::string quickTimeFolder();

}  // namespace win32test
