// What a substitute's failure points are and how a test fails them: the words the
// substitutes, their test controls and the fault sweeps share.
#pragma once

namespace substitute {

// One failable call of a substitute.
struct FaultPoint {
  const char* library;  // "kernel32", "user32", ..., "display", "QuickTime"
  const char* name;     // the call, as its library exports it
  // What the call fails with unless a test chooses: the last error it leaves (0: none), or
  // the code it answers where it answers one.
  long usualError;
  // Another way the call can fail, where it has one ("short write"), else null.
  const char* variant = nullptr;
  // Whether "the n-th call of any point" counts it: not where no caller could see a failure
  // (a release, a call that answers nothing).
  bool swept = true;
};

// How an armed call fails.
struct Failure {
  Failure(long error = 0) : error(error) {}  // NOLINT: an error converts to its failure

  long error;            // 0: the point's usual error
  bool variant = false;  // the point's variant instead: the call goes part of the way
  unsigned extent = 0;   // how far a variant goes (bytes written, entries listed); 0: half

  // How much of `whole` a variant goes through.
  template <typename Count>
  Count partOf(Count whole) const {
    if (extent == 0) return whole / 2;
    return extent < whole ? static_cast<Count>(extent) : whole;
  }
};

// The point's variant, with the error it ends with (0: the usual one).
inline Failure Variant(unsigned extent = 0, long error = 0) {
  Failure failure(error);
  failure.variant = true;
  failure.extent = extent;
  return failure;
}

}  // namespace substitute
