// A substitute's failure points, as SQLite's tests fail its allocations: every failable call
// asks at its start whether this call is one a test made fail, and if so answers as the
// system answers that failure. One table lists the points, each with its library and usual
// error. A test arms a point for its n-th call from now or for every call (every call on
// one subject, such as a folder), or arms the n-th call of any point of a kind: all points,
// one library's, or those with a given variant. Counting a call allocates nothing, and
// takes no lock while nothing is armed.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "substitute/fault_point.h"

namespace substitute {

class FaultPoints {
 public:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  template <std::size_t Count>
  explicit FaultPoints(const FaultPoint (&table)[Count])
      : table_(table), count_(Count), calls_(new std::atomic<unsigned>[Count]()), armings_(Count) {}

  std::size_t size() const { return count_; }
  const FaultPoint& point(std::size_t index) const { return table_[index]; }
  // The point of that name, or npos.
  std::size_t find(const std::string& name) const {
    for (std::size_t i = 0; i < count_; ++i) {
      if (name == table_[i].name) return i;
    }
    return npos;
  }
  // Whether `kind` names a library of the table, or a variant of it.
  bool isLibrary(const std::string& kind) const { return anyOf(kind, &FaultPoint::library); }
  bool isVariant(const std::string& kind) const { return anyOf(kind, &FaultPoint::variant); }

  // Counts a call of the point; the failure armed for it, its error resolved, or nothing.
  // `subjectOf()` answers what the call acts on, asked only when an arming names one.
  template <typename SubjectOf>
  std::optional<Failure> failure(std::size_t index, const SubjectOf& subjectOf) {
    calls_[index].fetch_add(1, std::memory_order_relaxed);
    if (table_[index].swept) anyCalls_.fetch_add(1, std::memory_order_relaxed);
    if (!armed_.load(std::memory_order_acquire)) return std::nullopt;
    std::lock_guard lock(mutex_);
    std::optional<Failure> fired = fireByPoint(index, subjectOf);
    if (fireByKind(index)) {
      anyFailed_ = true;
      failedPoint_ = index;
      if (!fired) fired = any_.failure;
    }
    noteArmed();
    if (fired && fired->error == 0) fired->error = table_[index].usualError;
    return fired;
  }
  std::optional<Failure> failure(std::size_t index) {
    return failure(index, [] { return std::string(); });
  }

  // The n-th call of the point from now fails; several calls may be armed. 0 takes back
  // every arming of the point, those for every call included.
  void failCall(std::size_t index, unsigned n, const Failure& how) {
    std::lock_guard lock(mutex_);
    if (n == 0) {
      armings_[index].clear();
    } else {
      armings_[index].push_back({n, false, how, std::string()});
    }
    noteArmed();
  }
  // Every call from now fails (every call on `subject`, when one is given).
  void failEveryCall(std::size_t index, const Failure& how, std::string subject) {
    std::lock_guard lock(mutex_);
    armings_[index].push_back({0, true, how, std::move(subject)});
    noteArmed();
  }
  // The n-th call from now of any swept point of `kind` fails: "" any point, else a library
  // or a variant (whose calls then fail with it); 0 takes it back.
  void failAnyCall(unsigned n, const Failure& how, std::string kind) {
    std::lock_guard lock(mutex_);
    any_ = {n, how, std::move(kind)};
    if (isVariant(any_.kind)) any_.failure.variant = true;
    anyCalls_.store(0, std::memory_order_relaxed);
    anyFailed_ = false;
    failedPoint_ = npos;
    noteArmed();
  }

  unsigned callsOf(std::size_t index) const { return calls_[index].load(std::memory_order_relaxed); }
  // Calls of swept points since the last failAnyCall or reset.
  unsigned anyCalls() const { return anyCalls_.load(std::memory_order_relaxed); }
  // Whether the failure armed by failAnyCall has happened, and at which point.
  bool anyFailed() {
    std::lock_guard lock(mutex_);
    return anyFailed_;
  }
  std::size_t failedPoint() {
    std::lock_guard lock(mutex_);
    return failedPoint_;
  }
  // Whether a call of the point armed by failCall is still to fail.
  bool pending(std::size_t index) {
    std::lock_guard lock(mutex_);
    for (const Arming& arming : armings_[index]) {
      if (!arming.everyCall) return true;
    }
    return false;
  }

  // Nothing armed, every count back to 0.
  void reset() {
    std::lock_guard lock(mutex_);
    for (std::size_t i = 0; i < count_; ++i) {
      calls_[i].store(0, std::memory_order_relaxed);
      armings_[i].clear();
    }
    any_ = {};
    anyCalls_.store(0, std::memory_order_relaxed);
    anyFailed_ = false;
    failedPoint_ = npos;
    noteArmed();
  }

 private:
  struct Arming {
    unsigned countdown;  // the call that brings it from 1 to 0 fails
    bool everyCall;
    Failure failure;
    std::string subject;  // only calls on it count; "": every call
  };

  bool anyOf(const std::string& kind, const char* FaultPoint::*field) const {
    for (std::size_t i = 0; i < count_; ++i) {
      if (table_[i].*field != nullptr && kind == table_[i].*field) return true;
    }
    return false;
  }

  // With the lock held: the failure of the point's own armings at this call.
  template <typename SubjectOf>
  std::optional<Failure> fireByPoint(std::size_t index, const SubjectOf& subjectOf) {
    std::optional<Failure> fired;
    std::optional<std::string> subject;
    std::vector<Arming>& armings = armings_[index];
    for (auto arming = armings.begin(); arming != armings.end();) {
      if (!arming->subject.empty()) {
        if (!subject) subject = subjectOf();
        if (*subject != arming->subject) {
          ++arming;
          continue;
        }
      }
      const bool fires = arming->everyCall || --arming->countdown == 0;
      if (fires && !fired) fired = arming->failure;
      arming = fires && !arming->everyCall ? armings.erase(arming) : arming + 1;
    }
    return fired;
  }

  // With the lock held: whether the arming of failAnyCall fires at this call.
  bool fireByKind(std::size_t index) {
    const FaultPoint& point = table_[index];
    if (any_.countdown == 0 || !point.swept) return false;
    const bool ofKind = any_.kind.empty() || any_.kind == point.library ||
                        (point.variant != nullptr && any_.kind == point.variant);
    return ofKind && --any_.countdown == 0;
  }

  // With the lock held: whether any failure is still to come.
  void noteArmed() {
    bool some = any_.countdown != 0;
    for (std::size_t i = 0; i < count_ && !some; ++i) some = !armings_[i].empty();
    armed_.store(some, std::memory_order_release);
  }

  const FaultPoint* table_;
  std::size_t count_;
  // The counts are kept without the lock, which guards the armings; `armed_` tells a call
  // whether it needs the lock at all.
  std::unique_ptr<std::atomic<unsigned>[]> calls_;
  std::atomic<unsigned> anyCalls_{0};
  std::atomic<bool> armed_{false};
  std::mutex mutex_;
  std::vector<std::vector<Arming>> armings_;
  struct AnyArming {
    unsigned countdown = 0;  // as an Arming's; 0: none
    Failure failure;
    std::string kind;
  };
  AnyArming any_;
  bool anyFailed_ = false;
  std::size_t failedPoint_ = npos;
};

}  // namespace substitute
