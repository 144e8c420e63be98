// Failable allocation, for fault sweeps. This library replaces operator new and delete for
// the whole process (the host, the Win32 substitute and the tests). Allocations are
// counted, and can be made to fail, only inside a fault window: the host opens one around
// each call into plug-in code, so the host's and the substitute's own allocations on the
// plug-in's behalf are what fails, never a test's own bookkeeping. Program code the
// plug-in calls back (a yield hook, an event handler) runs with the window suspended.
#pragma once

#include <cstddef>

namespace kzv::faults {

// The n-th counted allocation from now fails (operator new throws std::bad_alloc, the
// nothrow forms answer null), and so does every later one when `persistent`; 0 disarms.
void failAllocation(unsigned n, bool persistent = false);
// Counted allocations since the last failAllocation call.
unsigned countedAllocations();
// Whether an armed failure has happened since the last failAllocation call.
bool allocationFailed();

// Zero-filled memory that counts and fails as operator new does (null when it fails);
// released with std::free. For the host's own C-style records.
void* allocateZeroed(std::size_t size) noexcept;

class FaultWindow {
 public:
  FaultWindow();
  ~FaultWindow();
  FaultWindow(const FaultWindow&) = delete;
  FaultWindow& operator=(const FaultWindow&) = delete;
};

class SuspendFaults {
 public:
  SuspendFaults();
  ~SuspendFaults();
  SuspendFaults(const SuspendFaults&) = delete;
  SuspendFaults& operator=(const SuspendFaults&) = delete;

 private:
  int saved_;
};

}  // namespace kzv::faults
